#include "platform/data/row.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstring>

namespace nomina {
namespace {

[[noreturn]] void throwUnknown(std::string_view name) {
    throw MissingObjectError(fmt::format("No existe el campo {}", name));
}

/// A few results are open at once; larger room than this is rare and is let go.
constexpr std::size_t spareRooms = 8;
constexpr std::size_t largestSpareRoom = 4'096;

/// Set once the rooms are gone, for rows that outlive them, such as those of a static.
constinit bool roomsAreGone = false;

/// One set for the process, for connections are used from threads; a set kept by each thread would hold a loaded
/// library in memory until the thread ends. A thread that finds the set in use does without it rather than wait.
struct SpareRooms {
    constexpr SpareRooms() = default;
    SpareRooms(const SpareRooms&) = delete;
    SpareRooms& operator=(const SpareRooms&) = delete;
    ~SpareRooms() { roomsAreGone = true; }

    bool take() { return !inUse.exchange(true, std::memory_order_acquire); }
    void release() { inUse.store(false, std::memory_order_release); }

    std::atomic<bool> inUse = false;
    std::array<std::vector<Variant>, spareRooms> rooms;
    std::size_t count = 0;
};

constinit SpareRooms spares;

} // namespace

constinit const Variant Row::nullValue;

std::vector<Variant> spareValueRoom() {
    std::vector<Variant> room;
    if (roomsAreGone || !spares.take()) [[unlikely]]
        return room;
    if (spares.count > 0)
        room = std::move(spares.rooms[--spares.count]);
    spares.release();
    return room;
}

void giveBackValueRoom(std::vector<Variant>& values) {
    if (values.capacity() == 0 || values.capacity() > largestSpareRoom || roomsAreGone || !spares.take())
        return;
    if (spares.count < spareRooms) {
        values.clear();
        spares.rooms[spares.count++] = std::move(values);
    }
    spares.release();
}

void Row::failClosed(std::string_view name) {
    throw Error(fmt::format("No se puede leer el campo {}: el conjunto de datos está cerrado", name));
}

void Row::failUnknown(std::string_view name) {
    throwUnknown(name);
}

void Row::failReading(std::string_view name, const ConversionError& error) {
    throw ConversionError(fmt::format("Campo {}: {}", name, error.what()));
}

Columns::Columns(std::vector<Column> columns)
    : columns_(std::move(columns)), slots_(std::bit_ceil(2 * columns_.size() + 1)), mask_(slots_.size() - 1) {
    for (std::uint32_t position = 0; position < columns_.size(); ++position) {
        const std::string& name = columns_[position].name;
        if (Slot& slot = slots_[slotOf(name)]; slot.position == absent)
            slot = {prefixOf(name), static_cast<std::uint32_t>(name.size()), position};
    }
}

std::optional<std::size_t> Columns::find(std::string_view name) const {
    const std::uint32_t position = positionOrAbsent(name);
    return position == absent ? std::nullopt : std::optional<std::size_t>(position);
}

void Columns::failUnknown(std::string_view name) {
    throwUnknown(name);
}

void Row::failPosition(std::size_t position) const {
    if (columns_ == nullptr)
        failClosed(std::to_string(position));
    throwUnknown(std::to_string(position));
}

bool Row::hasField(std::string_view name) const {
    return columns_ != nullptr && columns_->find(name).has_value();
}

Date Row::date(std::string_view name) const {
    return read<Date, &Variant::asDate>(name);
}

std::optional<Date> Row::optionalDate(std::string_view name) const {
    return isNull(name) ? std::nullopt : std::optional(date(name));
}

} // namespace nomina
