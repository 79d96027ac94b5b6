// The Setup record: the 62 bytes of "TOLLIX.CNF", the same in memory and on disk, and the
// values derived from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "base/name8.h"

namespace tollix {

struct Setup {
  char issueFlag;                  // "Y": write "TOLLIX.CUM" at quit
  char displayMode;                // "M": Mono, anything else Color
  std::array<char, 5> baud1Text;   // " 2400"
  std::array<char, 5> baud2Text;   // " 9600"
  std::array<char, 5> rate1Text;   // "12.80", dollars an hour
  std::array<char, 5> rate2Text;   // "22.80"
  std::array<Name8, 5> freeForum;  // freeForum1 to freeForum5, upper case, blank-padded
};
static_assert(sizeof(Setup) == 62, "the setup record is the 62 bytes of TOLLIX.CNF");
static_assert(std::is_trivially_copyable_v<Setup>);

inline constexpr Setup kDefaultSetup{
    'N', 'M', {' ', '2', '4', '0', '0'}, {' ', '9', '6', '0', '0'}, {'1', '2', '.', '8', '0'},
    {'2', '2', '.', '8', '0'}, {{{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
                                 {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
                                 {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
                                 {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
                                 {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}}}};

// The configuration's members of the program state.
struct SetupState {
  Setup record = kDefaultSetup;
  // Derived by DeriveSetupValues. Bauds keep the low 16 bits so they compare with the bauds of
  // the usage records; rates are thousandths of a dollar an hour, held in 32 bits so that a rate
  // of 32.768 or more prices at its real value.
  int16_t baud1 = 0;
  int16_t baud2 = 0;
  int32_t rate1 = 0;
  int32_t rate2 = 0;
  std::array<Name8, 5> freeForums{kBlankName, kBlankName, kBlankName, kBlankName, kBlankName};
  std::array<std::string, 2> displayLabels{"Mono ", "Color"};  // the setup screen's choices
  std::string setupFileName = "TOLLIX.CNF";
};

}  // namespace tollix
