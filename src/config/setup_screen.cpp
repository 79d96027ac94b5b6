// The setup screen: eleven fields visited in a fixed order, then the new values put into effect;
// and EditField, its overwrite-only editor of fixed-width texts.
#include "config/setup_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "config/setup_file.h"
#include "program/menu_picker.h"
#include "program/status_notice.h"

namespace tollix {

namespace {

// Row and column count from 1, as Console::PutText takes them.
struct TemplateLine {
  int row;
  int column;
  std::string_view text;
};

// Rows 2 to 21; the rows not listed stay blank.
constexpr TemplateLine kTemplate[] = {
    {3, 11, "Set-up:"},
    {5, 14, "Baud 1:   nnnnn        Rate 1:  nnnnn     [See Note]"},
    {6, 14, "Baud 2:   nnnnn        Rate 2:  nnnnn"},
    {8, 18, "Free Forums:  1 - xxxxxxxx"},
    {9, 32, "2 - xxxxxxxx"},
    {10, 32, "3 - xxxxxxxx"},
    {11, 32, "4 - xxxxxxxx"},
    {12, 32, "5 - xxxxxxxx"},
    {14, 25, "Display: "},
    {15, 9, "Issue TOLLIX.CUM File ?: "},
    {17, 8, "[Note] - Enter rate per hour, including surcharge, typically:"},
    {18, 20, "12.80 for 1200/2400 Baud"},
    {19, 20, "22.80 for 9600 Baud"},
    {21, 10, "To be conservative, add .25 to these rates."},
};

// These columns must match the template's placeholders: the baud line starts at column 14 and its
// nnnnn lies 10 characters in, so 14 + 10 = 24; the rate lies 32 in, at 46.
constexpr int kBaudColumn = 24;
constexpr int kRateColumn = 46;
constexpr int kForumColumn = 36;
constexpr int kForumFirstRow = 8;
constexpr int kChoiceColumn = 36;
constexpr int kMarkerColumn = 42;
constexpr int kDisplayRow = 14;
constexpr int kIssueRow = 15;
constexpr char kDownArrow = 25;

const std::array<std::string, 2> kIssueLabels{"No ", "Yes"};

char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// EditField returns with the field still in the inverse colours; painting it again in emphasis
// marks it as passed.
template <size_t N>
void EditTextField(ProgramState& state, std::array<char, N>& text, int row, int column) {
  EditField(state, text, row, column, state.display.colours.inverse);
  state.console.PutText(std::string_view(text.data(), N), row, column, state.display.colours.emphasis);
}

// A window of one item over two labels; the accepted label's first letter is the setting.
char PickChoice(ProgramState& state, const std::array<std::string, 2>& labels, int row) {
  const ColourSet& c = state.display.colours;
  state.console.PutText(std::string_view(&kDownArrow, 1), row, kMarkerColumn, c.emphasis);
  const PickResult pick = MenuPicker(state.console, labels, 1, 2,
                                     {.rows = 1, .columns = 1, .gap = 1, .top = row, .left = kChoiceColumn,
                                      .itemAttribute = c.menuItem, .highlightAttribute = c.menuHighlight});
  // Only a choice of 2 takes the second label; whatever else the picker returns falls back to the
  // first, so the order of the labels decides the default.
  const std::string& label = labels[pick.choice == 2 ? 1 : 0];
  return label.empty() ? ' ' : label[0];
}

}  // namespace

void ChangeSetup(ProgramState& state) {
  Console& console = state.console;
  Setup& record = state.setup.record;
  {
    const uint8_t normal = state.display.colours.normal;
    // Clearing starts at row 2, so the status line on row 1 stays until DrawStatusLine at the end.
    console.ClearBox(2, 1, 25, 80, normal);
    for (const TemplateLine& line : kTemplate) console.PutText(line.text, line.row, line.column, normal);
  }

  // The edits work on copies that reach the record together, once every field has been passed.
  std::array<char, 5> baud1 = record.baud1Text;
  std::array<char, 5> rate1 = record.rate1Text;
  std::array<char, 5> baud2 = record.baud2Text;
  std::array<char, 5> rate2 = record.rate2Text;
  EditTextField(state, baud1, 5, kBaudColumn);
  EditTextField(state, rate1, 5, kRateColumn);
  EditTextField(state, baud2, 6, kBaudColumn);
  EditTextField(state, rate2, 6, kRateColumn);

  std::array<Name8, 5> forums = record.freeForum;
  for (size_t i = 0; i < forums.size(); ++i) {
    const int row = kForumFirstRow + static_cast<int>(i);
    Name8& forum = forums[i];
    EditField(state, forum, row, kForumColumn, state.display.colours.inverse);
    // Capitals are made only after the edit, so "abc" stays as typed until the field is left and
    // is then repainted as "ABC".
    for (char& c : forum) c = ToUpperAscii(c);
    console.PutText(std::string_view(forum.data(), forum.size()), row, kForumColumn, state.display.colours.emphasis);
  }

  // EditField turns the cursor on and leaves it on.
  console.HideCursor();

  // The mode in force comes first, so that passing the field with Enter keeps it.
  const std::array<std::string, 2>& labels = state.setup.displayLabels;
  const std::array<std::string, 2> displayChoices =
      record.displayMode == 'M' ? labels : std::array<std::string, 2>{labels[1], labels[0]};
  // The letter goes straight into the record, but the screen keeps its old colours until
  // SelectColourSet below.
  record.displayMode = PickChoice(state, displayChoices, kDisplayRow);
  record.issueFlag = PickChoice(state, kIssueLabels, kIssueRow);

  record.rate1Text = rate1;
  record.rate2Text = rate2;
  record.baud1Text = baud1;
  record.baud2Text = baud2;
  record.freeForum = forums;

  // Needs the new texts in the record, since the bauds, rates and baud heading are worked out from
  // there. Nothing is written to the file here.
  DeriveSetupValues(state.setup, state.texts);
  // Before the status line is drawn, so that it appears in the new colours. Any letter but C gives
  // Mono.
  SelectColourSet(state.display, record.displayMode == 'C' ? DisplayMode::Color : DisplayMode::Mono);
  DrawStatusLine(state);
}

// Typed characters go directly into the caller's text, so Esc undoes nothing and ends the edit
// just as Enter does. Backspace only moves left, without erasing.
void EditField(ProgramState& state, std::span<char> text, int row, int column, uint8_t attribute) {
  const size_t length = text.size();
  if (length == 0) return;
  Console& console = state.console;
  console.ShowCursor();
  size_t position = 0;
  for (;;) {
    console.PutText(std::string_view(text.data(), length), row, column, attribute);
    console.SetCursor(row, column + static_cast<int>(position));
    // ReadKey keeps type-ahead, unlike WaitKey, so keys typed early carry over into the following
    // fields.
    const KeyCode key = console.ReadKey();
    if (key == KeyEnter || key == KeyEsc) return;
    if (key == KeyLeft || key == KeyBackspace) {
      if (position > 0) --position;
    } else if (key == KeyRight) {
      if (position + 1 < length) ++position;
    } else if (key >= 1 && key <= 255) {
      // At the last position the cursor stays put and further keys replace that character: typing
      // 123456 into five places leaves 12346.
      text[position] = static_cast<char>(static_cast<unsigned char>(key));
      if (position + 1 < length) ++position;
    }
    // Every other extended key is ignored.
  }
}

}  // namespace tollix
