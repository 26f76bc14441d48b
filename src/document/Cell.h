// The cell encoding of a ladder row and the queries every Part reads it through.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvale {

struct EditorState;

// One row text per program row 0 to EndLine - 1; the END row is not stored.
using RowList = std::vector<std::string>;

enum ElementKind : int {
    KindEmpty = 0,
    KindHLine = 1,
    KindInv = 2,
    KindVLink = 3, // only ever a PendingKind: asks for a VerticalLink
    KindContactNO = 4,
    KindContactNC = 5,
    KindContactRise = 6,
    KindContactFall = 7,
    KindOutCoil = 8,
    KindFuncCoil = 9,
    KindCmpEq = 10,
    KindCmpGt = 11,
    KindCmpLt = 12,
    KindCmpNe = 13,
    KindCmpLe = 14,
    KindCmpGe = 15,
    KindWordBox = 16,
};

// The families of kinds that are drawn, entered and translated alike.
enum class ElementFamily { None, Wire, Inv, Contact, OutCoil, FuncCoil, Compare, WordBox };

constexpr ElementFamily FamilyOf(int kind) {
    if (kind >= KindContactNO && kind <= KindContactFall) return ElementFamily::Contact;
    if (kind >= KindCmpEq && kind <= KindCmpGe) return ElementFamily::Compare;
    switch (kind) {
    case KindHLine:
        return ElementFamily::Wire;
    case KindInv:
        return ElementFamily::Inv;
    case KindOutCoil:
        return ElementFamily::OutCoil;
    case KindFuncCoil:
        return ElementFamily::FuncCoil;
    case KindWordBox:
        return ElementFamily::WordBox;
    default:
        return ElementFamily::None;
    }
}

inline constexpr int ColumnCount = 12;
inline constexpr int OperandSlotCount = 4;
inline constexpr std::string_view EmptyCell = "0@0&0@0&0&0&0@0";
inline constexpr std::string_view NoLink = "0&0";
inline constexpr std::string_view VerticalLinkField = "3&0";

// Twelve EmptyCell texts joined by ';'.
const std::string& EmptyRow();

// A whole cell text of kind and four operand slots, with LinkField "0&0".
std::string MakeCell(int kind, const std::vector<std::string>& slots);

// Cells outside the row read as the empty text; SetCell outside the grid changes nothing.
std::string GetCell(const RowList& rows, int column, int row);
void SetCell(RowList& rows, int column, int row, const std::string& cellText);

// Rows at or below the END row read as -1, whatever list is passed,
// so callers can walk one row past the program without a bounds check.
// A column beyond the row, or a kind that is no number, reads as an empty cell.
int KindAt(const RowList& rows, const EditorState& editor, int row, int column);

// The empty text at or below the END row, or when the cell has no slot n;
// a vacant slot reads as "0".
std::string OperandAt(const RowList& rows, const EditorState& editor, int row, int column, int n);

// True when the cell carries a VerticalLink up to the row above.
bool HasVerticalLink(std::string_view cellText);

// True when the text holds 'C' or 'T': a timer or counter operand.
bool ContainsCT(std::string_view text);

// What breaks the cell encoding in the row numbered index, as a message naming it and the fault.
std::optional<std::string> FindRowEncodingFault(std::string_view row, std::size_t index);

// The first row that breaks the cell encoding, as a message naming it and the fault.
std::optional<std::string> FindEncodingFault(const RowList& rows);

} // namespace torvale
