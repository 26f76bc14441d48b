// Element entry: the entry text's upper-casing, help line, placement and re-edit.
#include "editor/PlaceElement.h"

#include "document/SplitFields.h"
#include "editor/CellTools.h"

#include <algorithm>
#include <array>

namespace torvale {

std::string UpperCaseEntry(std::string text) {
    static constexpr std::string_view letters = "xymstcerplfcrkd";
    for (char& c : text)
        if (letters.find(c) != std::string_view::npos) c = static_cast<char>(c - 32);
    return text;
}

std::optional<std::string> HelpLineFor(char typed) {
    const char upper = (typed >= 'a' && typed <= 'z') ? static_cast<char>(typed - 32) : typed;
    if (std::string_view("XYMSTC").find(upper) == std::string_view::npos) return std::nullopt;
    return std::string("Help:> ") + upper + "000-255  [SET.RST.PLS.PLF.MC.MCR]";
}

namespace {

bool IsOneOf(const std::string& token, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return token == n; });
}

// ';' '@' '&' split the document's rows, cells and slots, and a quote would
// let a blank into an operand; none of them can be stored.
bool HoldsDocumentDelimiter(const std::string& text) {
    return text.find_first_of(";@&\"") != std::string::npos;
}

bool NeedsTokens(int kind) {
    return kind >= KindContactNO && kind <= KindWordBox;
}

} // namespace

PlaceResult PlaceElement(RowList& rows, EditorState& editor, const std::string& entryText) {
    if (editor.CursorRow == editor.EndLine) return {PlaceOutcome::OnEndRow, {}};
    const int kind = editor.PendingKind;
    const FieldList t = SplitFields(entryText, ',');
    if (NeedsTokens(kind)) {
        if (HoldsDocumentDelimiter(entryText))
            return {PlaceOutcome::BadOperand,
                    "Help:> an operand cannot hold ; @ & or a double quote"};
        if (t.empty()) return {PlaceOutcome::NoToken, "Help:> type the operands first"};
    }
    const int col = editor.CursorCol, row = editor.CursorRow, output = ColumnCount - 1;
    auto put = [&](int column, const std::vector<std::string>& slots) {
        SetCell(rows, column, row, MakeCell(kind, slots));
    };
    if (kind == KindVLink) {
        if (row != 0) SetVerticalLink(rows, editor, col, row, true);
        return {PlaceOutcome::Done, {}};
    }
    switch (FamilyOf(kind)) {
    case ElementFamily::Wire:
    case ElementFamily::Inv:
        put(col, {});
        break;
    case ElementFamily::Contact:
        put(col, {t[0]});
        break;
    case ElementFamily::OutCoil:
        if (ContainsCT(entryText)) {
            if (t.size() >= 2) put(output, {t[0], t[1]});
        } else {
            put(output, {t[0]});
        }
        break;
    case ElementFamily::FuncCoil:
        if (t.size() >= 2 && IsOneOf(t[0], {"SET", "RST", "PLS", "PLF", "INC", "DEC", "MC", "MCR"}))
            put(output, {t[0], t[1]});
        break;
    case ElementFamily::Compare:
        if (t.size() >= 2) put(col, {t[0], t[1]});
        break;
    case ElementFamily::WordBox:
        if (t.size() == 3 && IsOneOf(t[0], {"MOV", "ROR", "ROL", "SHR", "SHL"}))
            put(output, {t[0], t[1], t[2]});
        else if (t.size() == 4 &&
                 IsOneOf(t[0], {"CMP", "ADD", "SUB", "MUL", "DIV", "WAND", "WOR", "WXOR"}))
            put(output, {t[0], t[1], t[2], t[3]});
        break;
    case ElementFamily::None:
        break;
    }
    return {PlaceOutcome::Done, {}};
}

std::optional<std::string> ReEditText(const RowList& rows, EditorState& editor) {
    const int kind = KindAt(rows, editor, editor.CursorRow, editor.CursorCol);
    editor.PendingKind = kind;
    if (kind < KindContactNO) return std::nullopt;
    std::string text;
    for (int n = 0; n < OperandSlotCount; ++n) {
        const std::string operand = OperandAt(rows, editor, editor.CursorRow, editor.CursorCol, n);
        if (!operand.empty() && operand != "0") {
            text += operand;
            text += ' ';
        }
    }
    return text;
}

} // namespace torvale
