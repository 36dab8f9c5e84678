#pragma once

#include <QCoreApplication>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// A value of an enumeration with its stable id, as the command line takes it and its JSON writes
// it, and its text (a QT_TRANSLATE_NOOP), translated where it is shown. One table per enumeration
// holds both, so that the two cannot drift apart.
template <typename Enum>
struct EnumRow {
    Enum value;
    const char *id;
    const char *text;
};

template <typename Enum, std::size_t Size>
constexpr const EnumRow<Enum> *rowOf(const std::array<EnumRow<Enum>, Size> &table, Enum value)
{
    for (const EnumRow<Enum> &row : table) {
        if (row.value == value)
            return &row;
    }
    return nullptr;
}

// The value whose id is `id`, exactly; none for any other text.
template <typename Enum, std::size_t Size>
constexpr std::optional<Enum> valueOf(const std::array<EnumRow<Enum>, Size> &table, std::string_view id)
{
    for (const EnumRow<Enum> &row : table) {
        if (id == row.id)
            return row.value;
    }
    return std::nullopt;
}

// What a switch's exhaustiveness gave, for a table: a row for each of the enumeration's `count`
// values in their order, each with an id and a text, no id twice. Asserted beside the table, so a
// value added without its row does not compile.
template <typename Enum, std::size_t Size>
constexpr bool coversInOrder(const std::array<EnumRow<Enum>, Size> &table, std::size_t count)
{
    if (Size != count)
        return false;
    for (std::size_t i = 0; i < Size; ++i) {
        // A row short of the table's size is all zeros: no id, no text.
        if (table[i].value != static_cast<Enum>(i) || !table[i].id || !table[i].text)
            return false;
        const std::string_view id = table[i].id;
        if (id.empty() || std::string_view(table[i].text).empty())
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (id == table[j].id)
                return false;
        }
    }
    return true;
}

template <typename Enum, std::size_t Size>
QString idOf(const std::array<EnumRow<Enum>, Size> &table, Enum value)
{
    const EnumRow<Enum> *row = rowOf(table, value);
    return row ? QString::fromLatin1(row->id) : QString();
}

// The row's text in the chosen language, from the translation context its QT_TRANSLATE_NOOP names.
template <typename Enum, std::size_t Size>
QString textOf(const char *context, const std::array<EnumRow<Enum>, Size> &table, Enum value)
{
    const EnumRow<Enum> *row = rowOf(table, value);
    return row ? QCoreApplication::translate(context, row->text) : QString();
}
