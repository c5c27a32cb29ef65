#pragma once

#include "engine/state/state.hpp"
#include "platform/core/text.hpp"

#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

namespace nomina {

/// The company's formula variables, by their exact name.
///
/// A formula asks for every one of its names at each evaluation, so the catalogue is a table of its own: most names
/// have at most eight characters, and are found by comparing those as one word, without hashing the text or calling a
/// comparison. An entry keeps its place until the catalogue is emptied.
class VariableCatalogue {
public:
    /// The entry of a name; null when it has none.
    const TVariable* find(std::string_view name) const {
        if (slots_.empty())
            return nullptr;
        const std::uint64_t prefix = prefixOf(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t index = hashOf(prefix, name.size()) & mask;; index = (index + 1) & mask) {
            const Slot& slot = slots_[index];
            if (slot.entry == nullptr)
                return nullptr;
            if (slot.prefix == prefix && slot.entry->COD_VARI.size() == name.size() &&
                (name.size() <= prefixLength || slot.entry->COD_VARI == name))
                return slot.entry;
        }
    }
    TVariable* find(std::string_view name) { return const_cast<TVariable*>(std::as_const(*this).find(name)); }
    /// Throws std::out_of_range for a name that has no entry.
    const TVariable& at(std::string_view name) const;

    /// Adds the entry under its COD_VARI; false, and nothing added, when the name has one already.
    bool add(TVariable variable);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    static constexpr std::size_t prefixLength = sizeof(std::uint64_t);

    struct Slot {
        std::uint64_t prefix = 0;
        TVariable* entry = nullptr; ///< Null in a vacant slot.
    };

    static std::uint64_t prefixOf(std::string_view name) { return firstEightAsWord(name); }

    static std::size_t hashOf(std::uint64_t prefix, std::size_t length) {
        constexpr std::uint64_t goldenRatio = 0x9E37'79B9'7F4A'7C15;
        const std::uint64_t mixed = prefix ^ prefix >> 29 ^ length;
        return mixed * goldenRatio >> 32;
    }

    void place(TVariable& entry);

    std::deque<TVariable> entries_; ///< Where entries stay while others are added.
    std::vector<Slot> slots_;       ///< A power of two of them, at most half taken.
};

} // namespace nomina
