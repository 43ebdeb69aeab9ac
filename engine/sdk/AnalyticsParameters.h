#pragma once
// The parameters of one analytics report: named values in the order they were first set, each a text
// or a number. Setting a name again replaces its value in place. Copies share their storage until one
// of them is changed, so handing the same parameters to several receivers costs no copy of the text.
//
// A shared copy is never changed (it is copied first), so several threads may read copies of one set.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnalyticsParameters {
public:
    /// One parameter as it is read back.
    struct Entry {
        std::string_view name;
        std::string_view text;  // the text value (empty for a number)
        double number = 0.0;    // the number value
        bool isNumber = false;
    };

    AnalyticsParameters() = default;
    /// Parameters from an alternating list of names and texts; a last name without a value gets "".
    AnalyticsParameters(std::initializer_list<std::string_view> alternating);

    /// Sets a text value (replaces the value of a name already set, keeping its place).
    void Set(std::string_view name, std::string_view text);
    /// Sets a number value (replaces the value of a name already set, keeping its place).
    void Set(std::string_view name, double number);
    /// Makes room for `count` parameters holding about `bytes` of text, before a run of Set calls.
    void Reserve(std::size_t count, std::size_t bytes);

    std::size_t Size() const { return _Data ? _Data->slotCount : 0; }
    bool Empty() const { return Size() == 0; }
    /// The parameter at position i (0 <= i < Size()).
    Entry At(std::size_t i) const;
    /// The text of a name, if it is set as a text.
    std::optional<std::string_view> Text(std::string_view name) const;

    /// Same names, kinds and values in the same order.
    bool operator==(const AnalyticsParameters& other) const;

private:
    // Plain data: the inline slots of a new set are not cleared, each is filled when it is taken.
    struct Slot {
        std::uint32_t nameAt, nameSize;
        std::uint32_t textAt, textSize;
        double number;
        bool isNumber;
    };
    // Room for a report's parameters without a further allocation; larger sets spill over.
    static constexpr std::size_t InlineSlots = 8;
    static constexpr std::size_t InlineBytes = 256;
    struct Data {
        Data() {}  // leaves the inline room uncleared
        Slot slots[InlineSlots];
        std::vector<Slot> moreSlots;  // slots past the inline ones
        std::uint32_t slotCount = 0;
        char bytes[InlineBytes];  // the names and texts, back to back
        std::string spilled;      // all of them, once they no longer fit inline
        std::uint32_t byteCount = 0;

        Slot& SlotAt(std::size_t i) { return i < InlineSlots ? slots[i] : moreSlots[i - InlineSlots]; }
        const Slot& SlotAt(std::size_t i) const {
            return i < InlineSlots ? slots[i] : moreSlots[i - InlineSlots];
        }
        std::string_view Bytes() const {
            return spilled.empty() ? std::string_view(bytes, byteCount) : std::string_view(spilled);
        }
    };

    Data& Writable();
    Slot& SlotFor(std::string_view name);
    std::uint32_t Store(std::string_view text);

    std::shared_ptr<Data> _Data;
};

}  // namespace engine
