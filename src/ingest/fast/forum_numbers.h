// Numbering the distinct forum names of records in the order they first come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/usage_record.h"

namespace tollix {

// Numbers the distinct forum names 0, 1, 2, ... in the order they first come, and counts the
// records of each. A hash table by open addressing (linear probing, Fibonacci hashing of the
// name's eight bytes); each slot holds a name and its number side by side, so that a name found
// at home costs one load and one compare; the table is kept at most a quarter full and doubles as
// names come, so that any number of names costs the same per record.
class ForumNumbers {
  struct Slot;

 public:
  // The table as it stands, for a loop over records with no call in it while the names are
  // known ones. Good until CountNew.
  class Finder {
   public:
    // True, with the name's number and its record counted, for a name already numbered.
    [[gnu::always_inline]] bool Find(uint64_t name, uint32_t& number) const {
      for (size_t slot = Home(name, shift_);; slot = (slot + 1) & mask_) {
        const Slot& held = slots_[slot];
        if (held.number == 0) return false;
        if (held.name == name) {
          number = held.number - 1;
          ++sizes_[number];
          return true;
        }
      }
    }

   private:
    friend class ForumNumbers;
    Finder(const Slot* slots, size_t mask, unsigned shift, uint32_t* sizes)
        : slots_(slots), mask_(mask), shift_(shift), sizes_(sizes) {}
    const Slot* slots_;
    size_t mask_;
    unsigned shift_;
    uint32_t* sizes_;
  };
  Finder Numbered() { return Finder(slots_.data(), mask_, 64 - slotBits_, sizes_.data()); }

  // The number of a name, its record counted; a new name is numbered.
  [[gnu::always_inline]] uint32_t Count(uint64_t name) {
    uint32_t number;
    return Numbered().Find(name, number) ? number : CountNew(name);
  }
  // The same for a name that Find did not know.
  [[gnu::noinline]] uint32_t CountNew(uint64_t name) {
    size_t slot = Home(name, 64 - slotBits_);
    while (slots_[slot].number != 0) slot = (slot + 1) & mask_;
    return Add(name, slot);
  }
  void Reserve(size_t names) {
    names_.reserve(names);
    sizes_.reserve(names);
  }
  const std::vector<uint64_t>& names() const { return names_; }
  std::vector<uint32_t>& sizes() { return sizes_; }
  const std::vector<uint32_t>& sizes() const { return sizes_; }

 private:
  struct Slot {
    uint64_t name = 0;
    uint32_t number = 0;  // number + 1; 0 is empty
  };
  static constexpr unsigned kFirstSlotBits = 10;

  static size_t Home(uint64_t name, unsigned shift) { return static_cast<size_t>((name * 0x9E3779B97F4A7C15u) >> shift); }

  uint32_t Add(uint64_t name, size_t slot) {
    names_.push_back(name);
    sizes_.push_back(1);
    slots_[slot] = {name, static_cast<uint32_t>(names_.size())};
    if (4 * names_.size() > slots_.size()) {
      ++slotBits_;
      slots_.assign(size_t{1} << slotBits_, Slot{});
      mask_ = slots_.size() - 1;
      for (size_t i = 0; i < names_.size(); ++i) {
        size_t at = Home(names_[i], 64 - slotBits_);
        while (slots_[at].number != 0) at = (at + 1) & mask_;
        slots_[at] = {names_[i], static_cast<uint32_t>(i + 1)};
      }
    }
    return static_cast<uint32_t>(names_.size() - 1);
  }

  unsigned slotBits_ = kFirstSlotBits;
  std::vector<Slot> slots_ = std::vector<Slot>(size_t{1} << kFirstSlotBits);
  size_t mask_ = (size_t{1} << kFirstSlotBits) - 1;
  std::vector<uint64_t> names_;
  std::vector<uint32_t> sizes_;
};

}  // namespace tollix
