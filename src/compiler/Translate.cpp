// Rung translation: every rung becomes instruction texts with markers in RawStream.
#include "compiler/Translate.h"

#include "compiler/Checks.h"
#include "compiler/ParallelBlock.h"
#include "compiler/Partition.h"
#include "document/DeviceUse.h"
#include "document/SplitFields.h"

namespace torvale {

std::optional<std::string> EmitCell(const CellGrid& g, int r, int c) {
    const int kind = g.K(r, c);
    const ElementFamily family = FamilyOf(kind);
    if (family == ElementFamily::Wire || family == ElementFamily::None) return std::nullopt;
    if (family == ElementFamily::Inv) return "INV";
    const bool first = c == 0;
    static const char* const contactForms[4][2] = {
        {"LD", "AND"}, {"LDI", "ANI"}, {"LDP", "ANDP"}, {"LDF", "ANDF"}};
    static const char* const compareForms[6][2] = {{"LD=", "AND="},   {"LD>", "AND>"},
                                                   {"LD<", "AND<"},   {"LD<>", "AND<>"},
                                                   {"LD<=", "AND<="}, {"LD>=", "AND>="}};
    // Words joined by single spaces.
    std::string text;
    auto add = [&](std::string_view word) {
        if (!text.empty()) text += ' ';
        text += word;
    };
    const std::string_view slot0 = g.Operand(r, c, 0);
    const CellOperands operands = OperandsOf(kind, slot0);
    if (operands.mnemonicInSlot0)
        add(slot0);
    else if (family == ElementFamily::Contact)
        add(contactForms[kind - KindContactNO][first ? 0 : 1]);
    else if (family == ElementFamily::Compare)
        add(compareForms[kind - KindCmpEq][first ? 0 : 1]);
    else
        add("OUT");
    for (const OperandSlot& operand : operands) {
        const std::string_view word = g.Operand(r, c, operand.slot);
        if (operand.leftOutWhenZero && word == "0") continue;
        add(word);
    }
    return text;
}

void EmitRow(const CellGrid& g, int r, TextList& out) {
    for (int c = 0; c < ColumnCount; ++c)
        if (auto instruction = EmitCell(g, r, c)) out.push_back(*instruction);
}

namespace {

// The rung's rows with one segment moved to column 0 and empty cells right of
// it, as row texts: the way of a segment holding a cell that would not read
// the same once its row is joined and split again.
RowList LoadSegment(const CellGrid& ladder, int f, int n, const Segment& segment) {
    RowList grid;
    grid.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const FieldList texts = ladder.CellTexts(f + i);
        FieldList cells(ColumnCount, std::string(EmptyCell));
        for (int c = segment.first; c <= segment.last; ++c)
            cells[c - segment.first] =
                c < static_cast<int>(texts.size()) ? texts[c] : std::string();
        grid.push_back(JoinFields(cells, ';'));
    }
    return grid;
}

void TranslateOutputs(const CellGrid& seg, TextList& out) {
    std::vector<int> outputRows;
    for (int i = 0; i < seg.RowCount(); ++i)
        if (seg.K(i, 0) != KindEmpty) outputRows.push_back(i);
    const std::size_t m = outputRows.size();
    for (std::size_t t = 0; t < m; ++t) {
        if (m == 1)
            out.push_back("+++");
        else
            out.push_back(t == 0 ? "MPS" : t == m - 1 ? "MPP" : "MRD");
        EmitRow(seg, outputRows[t], out);
        out.push_back("===");
    }
}

std::optional<std::string> TranslateInnerSegment(const CellGrid& seg, int f, const Segment& segment,
                                                 bool firstSegment, TextList& out) {
    bool linked = false;
    for (int c = 0; c < ColumnCount; ++c)
        linked = linked || seg.V(1, c);
    if (!linked) return std::nullopt;

    bool series = true;
    for (int i = 1; i < seg.RowCount(); ++i)
        series = series && seg.K(i, 0) == KindEmpty;
    if (series) {
        out.push_back("+++");
        EmitRow(seg, 0, out);
        out.push_back("---");
        return std::nullopt;
    }

    for (int i = 0; i < seg.RowCount(); ++i)
        if (seg.K(i, 0) == KindHLine) return ErrorLine("8", segment.first, f + i);
    std::vector<std::string> items;
    {
        // The tree is dropped before the fold: a tall block's tree is as large as its items.
        const BranchTreeResult tree = BuildBranchTree(seg);
        if (tree.unfollowedRow) return ErrorLine("9", segment.first, f + *tree.unfollowedRow);
        items = FlattenBranchTree(tree.tree);
    }
    for (const auto& instruction : FoldOrBranches(items))
        out.push_back(instruction);
    if (!firstSegment) out.push_back("ANB");
    out.push_back("---");
    return std::nullopt;
}

} // namespace

std::optional<std::string>
TranslateRungs(const CellGrid& ladder, const std::vector<std::string>& rungTable, TextList& out) {
    for (const auto& entry : rungTable) {
        int f, l;
        if (!ParseRungEntry(entry, f, l)) continue;
        out.push_back("[ ]");
        if (f == l) {
            EmitRow(ladder, f, out);
            out.push_back("===");
            continue;
        }
        const std::vector<Segment> segments = SplitRungSegments(ladder, f, l);
        // A rung of several rows needs a link down from its first row to be read at all.
        if (segments.empty()) return ErrorLine("9", 0, f + 1);
        const int n = l - f + 1;
        for (std::size_t j = 0; j < segments.size(); ++j) {
            const Segment& cut = segments[j];
            RowList oddRows;
            const bool odd = ladder.HasOddCell(f, n, cut.first, cut.last);
            if (odd) oddRows = LoadSegment(ladder, f, n, cut);
            const CellGrid seg =
                odd ? CellGrid(oddRows, n) : ladder.Segment(f, n, cut.first, cut.last);
            if (j + 1 == segments.size()) {
                TranslateOutputs(seg, out);
            } else if (auto error = TranslateInnerSegment(seg, f, cut, j == 0, out)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

} // namespace torvale
