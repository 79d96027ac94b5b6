// The setup screen on the scripted terminal: its template, the eleven fields, the field editor
// and the values put into effect when the screen closes.
#include "config/setup_screen.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "config/setup_file.h"
#include "program/status_notice.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

// The fixtures' own Setup would hide the record type inside their bodies.
using SetupRecord = tollix::Setup;

// Plays keys into ChangeSetup and compares the whole screen with one built here cell by cell. Nine
// text fields come first, then the display and issue choices, so eleven closing keys end the
// screen; with fewer, the run stops in the field reached and can be inspected there. The fixture
// prepares the state the menu would leave and builds the expected screens, before the run for the
// template and after it for the closed screen. Typed values reach the record and the colours when
// the screen closes. EditField is also tested alone, at a place of its own.
struct FieldPlace {
  int row;
  int column;
  int width;
};

// The nine text fields in the order they are visited.
constexpr FieldPlace kTextFields[] = {
    {5, 24, 5}, {5, 46, 5}, {6, 24, 5}, {6, 46, 5}, {8, 36, 8}, {9, 36, 8}, {10, 36, 8}, {11, 36, 8}, {12, 36, 8},
};

// Row number to text, each text starting in column 1. The leading blanks put the placeholders
// where kTextFields expects them: 13 blanks and the ten characters "Baud 1:   " place the first
// "nnnnn" at column 24.
const std::map<int, std::string> kTemplate = {
    {3, std::string(10, ' ') + "Set-up:"},
    {5, std::string(13, ' ') + "Baud 1:   nnnnn        Rate 1:  nnnnn     [See Note]"},
    {6, std::string(13, ' ') + "Baud 2:   nnnnn        Rate 2:  nnnnn"},
    {8, std::string(17, ' ') + "Free Forums:  1 - xxxxxxxx"},
    {9, std::string(31, ' ') + "2 - xxxxxxxx"},
    {10, std::string(31, ' ') + "3 - xxxxxxxx"},
    {11, std::string(31, ' ') + "4 - xxxxxxxx"},
    {12, std::string(31, ' ') + "5 - xxxxxxxx"},
    {14, std::string(24, ' ') + "Display: "},
    {15, std::string(8, ' ') + "Issue TOLLIX.CUM File ?: "},
    {17, std::string(7, ' ') + "[Note] - Enter rate per hour, including surcharge, typically:"},
    {18, std::string(19, ' ') + "12.80 for 1200/2400 Baud"},
    {19, std::string(19, ' ') + "22.80 for 9600 Baud"},
    {21, std::string(9, ' ') + "To be conservative, add .25 to these rates."},
};

// The bytes are laid straight over the record, so they must be the record's 62: more would be
// written beyond it.
SetupRecord RecordOf(const std::string& bytes) {
  SetupRecord record;
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(&record));
  return record;
}

std::string RecordBytes(const SetupRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The record's texts in the order of kTextFields.
std::string FieldText(const SetupRecord& record, int field) {
  // Fields are visited row by row, a baud and then its rate, whereas the record stores both bauds
  // before both rates. Fields 4 to 8 are forums 0 to 4.
  switch (field) {
    case 0: return std::string(record.baud1Text.data(), 5);
    case 1: return std::string(record.rate1Text.data(), 5);
    case 2: return std::string(record.baud2Text.data(), 5);
    case 3: return std::string(record.rate2Text.data(), 5);
    default: return std::string(record.freeForum[static_cast<size_t>(field - 4)].data(), 8);
  }
}

// Writes into the cells without clipping, so the text must fit in its row. The cast keeps bytes
// above 127 as characters 128 to 255.
void Put(Screen& screen, std::string_view text, int row, int column, uint8_t attribute) {
  for (char c : text) *screen.At(row, column++) = Cell{static_cast<uint8_t>(c), attribute};
}

// Compares every cell of rows 1 to 25 and names the first cells that differ.
void ExpectScreen(const Screen& actual, const Screen& expected) {
  int differences = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& a = *actual.At(row, column);
      const Cell& e = *expected.At(row, column);
      if (a == e) continue;
      // Reports five cells at most, since one wrong colour could otherwise give up to 2000
      // messages. The count goes on, and the final check shows the total.
      if (++differences <= 5) {
        ADD_FAILURE() << "row " << row << " column " << column << ": got '" << a.character << "' 0x" << std::hex
                      << int(a.attribute) << ", want '" << e.character << "' 0x" << int(e.attribute) << std::dec
                      << "\n  row now: " << actual.RowText(row) << "\n  wanted:  " << expected.RowText(row);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// Shared set-up for the tests that run the whole screen. The usual order is NewRig, then the keys,
// then ChangeSetup. TemplateScreen must be taken before the run and ExpectStatusLineOnly called
// after it.
class SetupScreen : public ::testing::Test {
 protected:
  // A rig as the menu leaves it: the setup derived, row 1 drawn, the rest of the screen stale.
  std::unique_ptr<testkit::TestRig> NewRig(const SetupRecord& record = kDefaultSetup,
                                           DisplayMode mode = DisplayMode::Mono) {
    auto rig = std::make_unique<testkit::TestRig>();
    rig->state.setup.record = record;
    // Puts the derived numbers and the heading in step with the record given, as loading the file
    // would have done.
    DeriveSetupValues(rig->state.setup, rig->state.texts);
    SelectColourSet(rig->state.display, mode);
    rig->state.display.limitText = "12603";
    rig->state.display.countText = "  250";
    // Comes after the colours and the two texts are set, because row 1 is drawn from them.
    DrawStatusLine(rig->state);
    // Something for the setup screen to clear: if it did not blank the rows first, this text would
    // remain on row 12 and the comparison would fail.
    rig->console.PutText("stale menu text", 12, 30, rig->state.display.colours.menuItem);
    // With the cursor hidden beforehand, a visible one later must come from the field editor.
    rig->console.HideCursor();
    return rig;
  }

  // Row 1 as DrawStatusLine leaves it, rows 2 to 25 with the template.
  static Screen TemplateScreen(const testkit::TestRig& rig) {
    const ColourSet& c = rig.state.display.colours;
    // Copies the rig's screen for its row 1, which is correct only before ChangeSetup has drawn
    // anything.
    Screen screen = rig.console.screen;
    for (int row = 2; row <= 25; ++row) Put(screen, std::string(80, ' '), row, 1, c.normal);
    for (const auto& [row, text] : kTemplate) Put(screen, text, row, 1, c.normal);
    return screen;
  }

  // The screen after the tenth Enter closed the setup: everything cleared, row 1 drawn again.
  static void ExpectStatusLineOnly(const testkit::TestRig& rig, const ColourSet& c) {
    Screen expected;
    for (int row = 1; row <= 25; ++row) Put(expected, std::string(80, ' '), row, 1, c.normal);
    Put(expected, "# Recs=", 1, 1, c.normal);
    Put(expected, "Limit=nnnnn", 1, 69, c.normal);
    Put(expected, " TOLLIX v 1.0 ", 1, 33, c.inverse);
    // Covers the five placeholders: "Limit=" starts at column 69 and is six long, so the number
    // begins at 75. Later calls overwrite earlier ones, which makes their order matter.
    Put(expected, "12603", 1, 75, c.emphasis);
    Put(expected, "  250", 1, 8, c.emphasis);
    ExpectScreen(rig.console.screen, expected);
  }

  static void TypeEnters(testkit::TestRig& rig, int count) {
    for (int i = 0; i < count; ++i) rig.terminal.Type(KeyEnter);
  }
};

// The screen while the setup waits in each of its eleven fields, after Enter in all before it.
TEST_F(SetupScreen, EveryFieldInTurn) {
  std::string junk;
  // Byte i has the value i, except the display mode at index 1. That one is "M" because the
  // expected screen below shows "Mono " for both records.
  for (int i = 0; i < 62; ++i) junk.push_back(static_cast<char>(i == 1 ? 'M' : i));
  const struct {
    const char* what;
    std::string bytes;
  } records[] = {
      {"settings", "YM 1200 960013.1522.80IBMNET  CIS     GAMERS  pcmag   LAST4567"},
      {"control bytes", junk},
  };
  for (const auto& r : records) {
    // The number of Enters typed, which is also the index of the field now waiting: 0 to 8 are
    // text fields, 9 is the display choice, 10 the issue choice. Each step starts again from a new
    // rig.
    for (int passed = 0; passed <= 10; ++passed) {
      SCOPED_TRACE(std::string(r.what) + ", fields passed: " + std::to_string(passed));
      const SetupRecord record = RecordOf(r.bytes);
      auto rig = NewRig(record);
      const ColourSet& c = rig->state.display.colours;
      // Taken before the run, while row 1 is still as the rig drew it.
      Screen expected = TemplateScreen(*rig);
      TypeEnters(*rig, passed);
      EXPECT_FALSE(rig->RunUntilKeysRunOut([&] { ChangeSetup(rig->state); }));

      // Fields not yet reached still show the template's placeholders, so drawing stops with the
      // one being edited.
      for (int field = 0; field < 9 && field <= passed; ++field) {
        const FieldPlace& place = kTextFields[field];
        std::string text = FieldText(record, field);
        // A forum changes to upper case when it is left, not while it is edited: "pcmag" stays as
        // stored at 7 passed and becomes "PCMAG" at 8.
        if (field >= 4 && field < passed) {
          for (char& ch : text) ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
        }
        Put(expected, text, place.row, place.column, field < passed ? c.emphasis : c.inverse);
      }
      // Not an exact match on 9: the display choice stays on the screen while the issue choice
      // waits.
      if (passed >= 9) {
        Put(expected, "\x19", 14, 42, c.emphasis);
        Put(expected, "Mono ", 14, 36, c.menuHighlight);
      }
      if (passed == 10) {
        Put(expected, "\x19", 15, 42, c.emphasis);
        Put(expected, "No ", 15, 36, c.menuHighlight);
      }
      ExpectScreen(rig->console.screen, expected);

      // The two choices are made without a cursor. They also have no entry in kTextFields, so the
      // index must stay below 9.
      if (passed < 9) {
        EXPECT_TRUE(rig->console.screen.cursorVisible);
        EXPECT_EQ(rig->console.screen.cursorRow, kTextFields[passed].row);
        EXPECT_EQ(rig->console.screen.cursorColumn, kTextFields[passed].column);
      } else {
        EXPECT_FALSE(rig->console.screen.cursorVisible);
      }
      EXPECT_EQ(RecordBytes(rig->state.setup.record), r.bytes) << "nothing reaches the record before the end";
    }
  }
}

TEST_F(SetupScreen, EnterThroughEveryFieldKeepsAllButTheIssueFlag) {
  const struct {
    char displayMode;
    char issueFlag;
    char displayAfter;
    const ColourSet* colours;
  } cases[] = {
      {'M', 'Y', 'M', &kMonoColours},
      {'M', 'N', 'M', &kMonoColours},
      {'C', 'Y', 'C', &kColorColours},
      {'x', 'Y', 'C', &kColorColours},  // any other letter opens on Color and becomes "C"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("display ") + c.displayMode + ", issue " + c.issueFlag);
    testkit::ScratchDirectory scratch;
    SetupRecord record = RecordOf("NM 1200 960013.1522.80IBMNET  CIS     " + std::string(24, ' '));
    record.displayMode = c.displayMode;
    record.issueFlag = c.issueFlag;
    // The mode in force has to agree with the record, as after a normal start; a letter other than
    // "M" means Color.
    auto rig = NewRig(record, c.displayMode == 'M' ? DisplayMode::Mono : DisplayMode::Color);
    TypeEnters(*rig, 11);
    ASSERT_TRUE(rig->RunUntilKeysRunOut([&] { ChangeSetup(rig->state); }));
    // Exactly eleven keys are used up, one per field, so neither a field is skipped nor an extra
    // key asked for.
    EXPECT_EQ(rig->terminal.KeysLeft(), 0u);

    SetupRecord after = record;
    after.displayMode = c.displayAfter;
    // The issue choice opens on "No" whatever the record holds, so a plain Enter turns a stored
    // "Y" into "N".
    after.issueFlag = 'N';
    EXPECT_EQ(RecordBytes(rig->state.setup.record), RecordBytes(after));
    EXPECT_EQ(rig->state.display.colours, *c.colours);
    ExpectStatusLineOnly(*rig, *c.colours);
    EXPECT_FALSE(rig->console.screen.cursorVisible);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the setup screen writes no file";
  }
}

TEST_F(SetupScreen, TypedValuesTakeEffectWhenTheScreenCloses) {
  auto rig = NewRig();
  rig->terminal.TypeText("1200");  // over " 2400": "12000"
  rig->terminal.Type(KeyEnter);
  rig->terminal.TypeText("13000");  // no point: thousandths
  rig->terminal.Type(KeyEsc);       // Esc keeps what was typed, as Enter does
  rig->terminal.TypeText(" 96");
  rig->terminal.Type(KeyEsc);  // " 9600" again, though typed over
  rig->terminal.TypeText("40.00");
  rig->terminal.Type(KeyEnter);
  rig->terminal.TypeText("ib{m`~\x84z");  // only a to z change case
  rig->terminal.Type(KeyEnter);
  // Passes forums 2 to 4 unchanged, which accounts for the 24 blanks in the expected record.
  TypeEnters(*rig, 3);
  rig->terminal.TypeText("cis123");
  rig->terminal.Type(KeyEnter);
  rig->terminal.Type({KeyDown, KeyEnter});  // Display: Color
  rig->terminal.Type({KeyDown, KeyEsc});    // Issue: Yes, taken by any key that is no arrow
  ASSERT_TRUE(rig->RunUntilKeysRunOut([&] { ChangeSetup(rig->state); }));

  const SetupState& setup = rig->state.setup;
  // In record order, not typing order: flags, "12000", " 9600", "13000", "40.00", then the forums.
  // The literal is split in places only for reading; adjacent strings are joined.
  EXPECT_EQ(RecordBytes(setup.record), "YC12000 960013000" "40.00" "IB{M`~\x84Z" + std::string(24, ' ') + "CIS123  ");
  EXPECT_EQ(setup.baud1, 12000);
  EXPECT_EQ(setup.baud2, 9600);
  EXPECT_EQ(setup.rate1, 13000);
  EXPECT_EQ(setup.rate2, 40000);
  EXPECT_EQ(setup.freeForums, setup.record.freeForum);
  // "12000" has one digit too many for the four places, so the heading shows the overflow form
  // while baud1 keeps the full number.
  EXPECT_EQ(rig->state.texts.headingLines[heading::kBaudHeading].substr(15, 4), "%000");
  EXPECT_EQ(rig->state.texts.headingLines[heading::kBaudHeading].substr(35, 4), "9600");
  EXPECT_EQ(rig->state.display.colours, kColorColours);
  ExpectStatusLineOnly(*rig, kColorColours);
}

TEST_F(SetupScreen, ADoneForumIsShownInUpperCase) {
  auto rig = NewRig();
  TypeEnters(*rig, 4);
  rig->terminal.TypeText("ib{m`~\x84z");
  rig->terminal.Type(KeyEnter);
  EXPECT_FALSE(rig->RunUntilKeysRunOut([&] { ChangeSetup(rig->state); }));
  EXPECT_EQ(rig->Text(8, 36, 43), "IB{M`~\x84Z");
  EXPECT_TRUE(rig->AttrRun(8, 36, 43, kMonoColours.emphasis));
  EXPECT_TRUE(rig->AttrRun(9, 36, 43, kMonoColours.inverse)) << "the next forum is being edited";
}

TEST_F(SetupScreen, DisplayOpensOnTheModeInForceEachTime) {
  auto rig = NewRig();
  TypeEnters(*rig, 9);
  // Down moves the display choice from Mono to Color, the first Enter takes it, and the second
  // passes the issue choice and closes the screen.
  rig->terminal.Type({KeyDown, KeyEnter, KeyEnter});
  ASSERT_TRUE(rig->RunUntilKeysRunOut([&] { ChangeSetup(rig->state); }));
  ASSERT_EQ(rig->state.setup.record.displayMode, 'C');

  // Opened again in the same run: Color comes first, Down shows Mono.
  TypeEnters(*rig, 9);
  // The nine Enters stop at the display choice, so what it opens on can be seen before any arrow
  // is pressed.
  EXPECT_FALSE(rig->RunUntilKeysRunOut([&] { ChangeSetup(rig->state); }));
  EXPECT_EQ(rig->Text(14, 36, 40), "Color");
  EXPECT_TRUE(rig->AttrRun(14, 36, 40, kColorColours.menuHighlight));
  EXPECT_TRUE(rig->AttrRun(3, 1, 80, kColorColours.normal)) << "the template is drawn in the new colours";
}

TEST_F(SetupScreen, BackToMonoRedrawsInMono) {
  auto rig = NewRig(RecordOf("NC 2400 960012.8022.80" + std::string(40, ' ')), DisplayMode::Color);
  TypeEnters(*rig, 9);
  // Right steps through the choices just as Down does. With two values, one step from Color
  // reaches Mono.
  rig->terminal.Type({KeyRight, KeyEnter, KeyEnter});
  ASSERT_TRUE(rig->RunUntilKeysRunOut([&] { ChangeSetup(rig->state); }));
  EXPECT_EQ(rig->state.setup.record.displayMode, 'M');
  ExpectStatusLineOnly(*rig, kMonoColours);
}

// The length of the text never changes: a typed character replaces the one under the cursor and
// moves right, but not beyond the last place. "1234567" over five places thus ends as "12347",
// with 5, 6 and 7 each overwriting the last one.
TEST(EditField, OverwriteOnlyEditing) {
  const struct {
    const char* what;
    std::vector<KeyCode> keys;  // an Enter follows
    std::string text;
    // Tells apart runs that leave the same text: after four typed characters the cursor is on the
    // fifth place, and with nothing typed it is still on the first.
    int cursorAt;  // position of the cursor when Enter came, from 0
  } cases[] = {
      {"fewer characters than the field", {'1', '2', '0', '0'}, "12000", 4},
      {"a leading blank typed", {' ', '1', '2', '0', '0'}, " 1200", 4},
      {"more than the field", {'1', '2', '3', '4', '5', '6', '7'}, "12347", 4},
      {"right arrows", {KeyRight, KeyRight, '9'}, " 2900", 3},
      {"right stops at the last", {KeyRight, KeyRight, KeyRight, KeyRight, KeyRight, KeyRight, '5'}, " 2405", 4},
      {"left stops at the first", {KeyLeft, '7'}, "72400", 1},
      {"backspace moves, deletes nothing", {'1', '2', KeyBackspace, KeyBackspace, KeyBackspace, '9'}, "92400", 1},
      {"left arrow", {'1', '2', '3', KeyLeft, '8'}, "12800", 3},
      {"other extended keys ignored",
       {KeyUp, KeyDown, KeyHome, KeyEnd, KeyPgUp, KeyPgDn, KeyIns, KeyDel, KeyF1, KeyF10, KeyF12, '3'},
       "32400", 1},
      {"tab and control characters are characters", {KeyTab, 1, 255}, "\t\x01\xFF" "00", 3},
      {"nothing typed", {}, " 2400", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TestRig rig;
    rig.console.HideCursor();
    std::array<char, 5> text{' ', '2', '4', '0', '0'};
    for (KeyCode key : c.keys) rig.terminal.Type(key);
    rig.terminal.Type(KeyEnter);
    rig.terminal.Type('z');  // not read: Enter ends the editing
    EditField(rig.state, text, 7, 20, 0x70);
    EXPECT_EQ(std::string(text.data(), 5), c.text);
    // The one key left is the "z", which shows that reading stopped at Enter.
    EXPECT_EQ(rig.terminal.KeysLeft(), 1u);
    EXPECT_EQ(rig.Text(7, 20, 24), c.text);
    EXPECT_TRUE(rig.AttrRun(7, 20, 24, 0x70));
    EXPECT_EQ(rig.Attr(7, 25), 0x07) << "nothing is drawn beside the field";
    EXPECT_EQ(rig.console.screen.cursorRow, 7);
    EXPECT_EQ(rig.console.screen.cursorColumn, 20 + c.cursorAt);
    EXPECT_TRUE(rig.console.screen.cursorVisible) << "the cursor stays visible";
  }
}

// Keys already waiting when the editor starts must be used, not flushed. "x" and "y" replace the
// first two letters, and Esc ends the editing with the third one kept.
TEST(EditField, TypedAheadKeysAreTakenInOrder) {
  testkit::TestRig rig;
  std::array<char, 3> text{'a', 'b', 'c'};
  rig.terminal.TypeAhead({'x', 'y', KeyEsc});
  EditField(rig.state, text, 1, 1, 0x70);
  EXPECT_EQ(std::string(text.data(), 3), "xyc");
  EXPECT_EQ(rig.terminal.discarded, 0);
}

// No key is typed, so an attempt to read one would show. An empty field has no place for the
// cursor, and the editor must return before showing it.
TEST(EditField, AnEmptyTextReturnsAtOnce) {
  testkit::TestRig rig;
  rig.console.HideCursor();
  EditField(rig.state, std::span<char>(), 5, 24, 0x70);
  EXPECT_FALSE(rig.console.screen.cursorVisible);
  EXPECT_EQ(rig.terminal.presents, 0);
}

}  // namespace
}  // namespace tollix
