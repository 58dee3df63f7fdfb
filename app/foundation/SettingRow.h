#pragma once
#include <QVariant>

#include <cstddef>

// One setting of an INI file, declared once: where it lives, its type, the
// value written when the file is completed, the value a read of a missing
// key returns, and the repair a read applies. The tables of rows are
// constant and checked at compile time (see the *SettingsTable files).

// How a stored value is read back.
enum class SettingType : unsigned char {
    Bool,          // "true"/"false"; empty, "0" and "false" read as false
    Int,           // signed 32-bit; text that is not a whole number reads as 0
    UInt,          // unsigned 32-bit; negative or non-numeric text reads as 0
    Real,          // double; non-numeric text reads as 0
    Text,          // as stored
    Color,         // the settings library's colour variant
    IntFlag,       // a flag stored as the integer 1 or 0, true when above 0
    TruncatedReal, // an int stored as a number, read as a real cut toward zero
};

// A value of a constant table (a literal type, so tables can be constexpr).
struct SettingValue
{
    enum Kind : unsigned char { None, Bool, Int, UInt, Real, Text, Color };
    Kind kind = None;
    double number = 0;         // Bool, Int, UInt, Real; Color as 0xAARRGGBB
    const char *text = nullptr; // Text, UTF-8

    constexpr bool isNone() const { return kind == None; }
    QVariant toVariant() const;
};

constexpr SettingValue noValue() { return {}; }
constexpr SettingValue boolValue(bool v) { return {SettingValue::Bool, v ? 1.0 : 0.0, nullptr}; }
constexpr SettingValue intValue(int v) { return {SettingValue::Int, double(v), nullptr}; }
constexpr SettingValue uintValue(unsigned v) { return {SettingValue::UInt, double(v), nullptr}; }
constexpr SettingValue realValue(double v) { return {SettingValue::Real, v, nullptr}; }
constexpr SettingValue textValue(const char *v) { return {SettingValue::Text, 0, v}; }
constexpr SettingValue colorValue(unsigned argb) { return {SettingValue::Color, double(argb), nullptr}; }

// A value that a read replaces, storing the replacement. onSet: a setter
// stores the replacement instead of such a value too.
struct SettingRepair
{
    enum Kind : unsigned char { None, Below, Zero };
    Kind kind = None;
    int limit = 0;       // Below: values under it are replaced
    int replacement = 0;
    bool onSet = false;

    constexpr bool applies(int v) const
    {
        return (kind == Below && v < limit) || (kind == Zero && v == 0);
    }
};

constexpr SettingRepair noRepair() { return {}; }
constexpr SettingRepair replaceBelow(int limit, int replacement, bool onSet = false)
{
    return {SettingRepair::Below, limit, replacement, onSet};
}
constexpr SettingRepair replaceZero(int replacement) { return {SettingRepair::Zero, 0, replacement, false}; }

struct SettingRow
{
    int id;             // the row's place in its table, checked at compile time
    const char *group;
    const char *key;
    SettingType type;
    SettingValue written;  // completes a file that lacks the key; none: never written
    SettingValue fallback; // what a read of a missing key returns
    SettingRepair repair = noRepair();

    QString fullKey() const;
};

// A constant table of rows, each at the index of its id.
class SettingTable
{
public:
    template <std::size_t N>
    constexpr explicit SettingTable(const SettingRow (&rows)[N]) : m_rows(rows), m_size(int(N))
    {
    }
    constexpr int size() const { return m_size; }
    constexpr const SettingRow &at(int id) const { return m_rows[id]; }
    constexpr const SettingRow *begin() const { return m_rows; }
    constexpr const SettingRow *end() const { return m_rows + m_size; }

    // True when every row sits at the index of its id.
    template <std::size_t N>
    static constexpr bool inOrder(const SettingRow (&rows)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            if (rows[i].id != int(i))
                return false;
        return true;
    }

private:
    const SettingRow *m_rows;
    int m_size;
};
