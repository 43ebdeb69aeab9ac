/*
 * Keeps names and texts in one growing byte buffer and describes each parameter by offsets into
 * it, so moving the bytes or copying the set leaves the slots valid. Changes first obtain an
 * unshared copy of the storage, then find or add the name's slot, then append the value's text.
 * Reads turn the offsets back into views, which stay usable only while that storage lives
 * unchanged.
 */
#include "engine/sdk/AnalyticsParameters.h"

#include <cstring>

namespace engine {

AnalyticsParameters::AnalyticsParameters(std::initializer_list<std::string_view> alternating) {
    std::size_t bytes = 0;
    for (auto s : alternating) bytes += s.size();
    // Rounds up so that a last name without a value gets a slot: three strings make two
    // parameters.
    Reserve((alternating.size() + 1) / 2, bytes);
    for (auto it = alternating.begin(); it != alternating.end(); ++it) {
        const std::string_view name = *it;
        if (++it == alternating.end()) {
            Set(name, std::string_view{});
            break;
        }
        Set(name, *it);
    }
}

AnalyticsParameters::Data& AnalyticsParameters::Writable() {
    if (!_Data)
        _Data = std::make_shared<Data>();
    else if (_Data.use_count() > 1)
        _Data = std::make_shared<Data>(*_Data);
    return *_Data;
}

void AnalyticsParameters::Reserve(std::size_t count, std::size_t bytes) {
    Data& d = Writable();
    if (count > InlineSlots) d.moreSlots.reserve(count - InlineSlots);
    if (bytes > InlineBytes) d.spilled.reserve(bytes);
}

std::uint32_t AnalyticsParameters::Store(std::string_view text) {
    // Relies on the caller having gone through Writable, as SlotFor does; otherwise the bytes
    // could land in storage other copies read.
    Data& d = *_Data;
    const std::uint32_t at = d.byteCount;
    if (d.spilled.empty() && at + text.size() <= InlineBytes) {
        if (!text.empty()) std::memcpy(d.bytes + at, text.data(), text.size());
    } else {
        // The inline bytes move first, keeping earlier offsets true: with 250 bytes held, a
        // 10-byte text would reach 260, so the 250 are copied and the text lands at 250.
        if (d.spilled.empty()) d.spilled.assign(d.bytes, at);
        d.spilled.append(text);
    }
    d.byteCount = static_cast<std::uint32_t>(at + text.size());
    return at;
}

AnalyticsParameters::Slot& AnalyticsParameters::SlotFor(std::string_view name) {
    Data& d = Writable();
    const char* bytes = d.Bytes().data();
    for (std::size_t i = 0; i < d.slotCount; ++i) {
        Slot& s = d.SlotAt(i);
        if (s.nameSize == name.size() && std::memcmp(bytes + s.nameAt, name.data(), name.size()) == 0)
            return s;
    }
    Slot fresh{Store(name), static_cast<std::uint32_t>(name.size()), 0, 0, 0.0, false};
    if (d.slotCount >= InlineSlots)
        d.moreSlots.push_back(fresh);
    else
        d.slots[d.slotCount] = fresh;
    // The count rises only after the slot is filled, and the new slot's index is the old count.
    return d.SlotAt(d.slotCount++);
}

void AnalyticsParameters::Set(std::string_view name, std::string_view text) {
    Slot& s = SlotFor(name);
    // A replaced text stays in the buffer unused; a report sets a handful of values once.
    s.textAt = Store(text);
    s.textSize = static_cast<std::uint32_t>(text.size());
    // Cleared because operator== compares the number even for texts.
    s.number = 0.0;
    s.isNumber = false;
}

void AnalyticsParameters::Set(std::string_view name, double number) {
    Slot& s = SlotFor(name);
    // An empty range makes At give an empty text, so a replaced text cannot affect equality.
    s.textAt = s.textSize = 0;
    s.number = number;
    s.isNumber = true;
}

AnalyticsParameters::Entry AnalyticsParameters::At(std::size_t i) const {
    const Slot& s = _Data->SlotAt(i);
    const std::string_view bytes = _Data->Bytes();
    return Entry{bytes.substr(s.nameAt, s.nameSize), bytes.substr(s.textAt, s.textSize), s.number,
                 s.isNumber};
}

std::optional<std::string_view> AnalyticsParameters::Text(std::string_view name) const {
    for (std::size_t i = 0; i < Size(); ++i) {
        const Entry e = At(i);
        // A name set as a number gives no value, unlike an empty text.
        if (e.name == name) return e.isNumber ? std::nullopt : std::optional(e.text);
    }
    return std::nullopt;
}

bool AnalyticsParameters::operator==(const AnalyticsParameters& other) const {
    if (Size() != other.Size()) return false;
    for (std::size_t i = 0; i < Size(); ++i) {
        const Entry a = At(i), b = other.At(i);
        if (a.name != b.name || a.isNumber != b.isNumber || a.text != b.text || a.number != b.number)
            return false;
    }
    return true;
}

}  // namespace engine
