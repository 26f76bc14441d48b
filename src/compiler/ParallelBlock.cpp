// Parallel blocks: the branch tree of a segment and its LD, OR and ORB instructions.
#include "compiler/ParallelBlock.h"

#include "compiler/Translate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <map>
#include <string_view>

namespace torvale {
namespace {

struct BranchEnd {
    int column, row, index;
};

// The rightmost column from..to with a link down from row r; -1 when none.
int FindLinkDown(const CellGrid& g, int r, int from, int to) {
    if (r >= g.RowCount() - 1) return -1;
    for (int c = from; c >= to; --c)
        if (g.V(r + 1, c)) return c;
    return -1;
}

int FindBandEnd(const CellGrid& g) {
    int r = 0;
    while (FindLinkDown(g, r, ColumnCount - 1, 0) != -1)
        ++r;
    return r;
}

class TreeBuilder {
  public:
    explicit TreeBuilder(const CellGrid& g) : g_(g) { tree_.nodes.push_back({"vek", {}}); }

    // The branch ends meeting at the rightmost line down from row at or left
    // of maxColumn; nothing when no such line exists.
    std::optional<std::vector<BranchEnd>> CollectBranchEnds(int row, int last, int maxColumn) {
        const int k = FindLinkDown(g_, row, maxColumn, 0);
        if (k == -1) return std::nullopt;
        std::vector<BranchEnd> ends{{k, row, nextIndex_++}};
        for (int i = row; i < last; ++i) {
            if (FindLinkDown(g_, i, k, k) == -1) break;
            const int kind = g_.K(i + 1, k);
            if (kind != KindEmpty && kind != -1) ends.push_back({k, i + 1, nextIndex_++});
        }
        return ends;
    }

    std::string Chain(const BranchEnd& end) const {
        std::vector<std::string> taken;
        if (auto first = EmitCell(g_, end.row, end.column)) taken.push_back(*first);
        for (int c = end.column - 1; c >= 0; --c) {
            if (FindLinkDown(g_, end.row, c, c) != -1) break;
            if (auto instruction = EmitCell(g_, end.row, c)) taken.push_back(*instruction);
        }
        std::string text;
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            text += *it + "\r\n";
        return text;
    }

    void AddBranchChains(const std::vector<BranchEnd>& ends, std::optional<int> parent) {
        for (const BranchEnd& end : ends) {
            const int node = static_cast<int>(tree_.nodes.size());
            tree_.nodes.push_back({std::to_string(end.index) + "*" + Chain(end), {}});
            const int parentNode = parent ? nodeOfIndex_.at(static_cast<std::size_t>(*parent)) : 0;
            tree_.nodes[parentNode].children.push_back(node);
            if (nodeOfIndex_.size() <= static_cast<std::size_t>(end.index))
                nodeOfIndex_.resize(static_cast<std::size_t>(end.index) + 1, 0);
            nodeOfIndex_[static_cast<std::size_t>(end.index)] = node;
        }
    }

    const std::string& TextOf(int index) const {
        return tree_.nodes[nodeOfIndex_.at(static_cast<std::size_t>(index))].text;
    }
    BranchTree Take() { return std::move(tree_); }

  private:
    const CellGrid& g_;
    BranchTree tree_;
    std::vector<int> nodeOfIndex_; // by branch index, which counts up from 0
    int nextIndex_ = 0;
};

bool ContainsText(const std::string& part, const std::string& text) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    return lower(text).find(lower(part)) != std::string::npos;
}

void WriteSubtree(const BranchTree& tree, int node, int depth, std::vector<std::string>& items) {
    const auto& children = tree.nodes[node].children;
    if (depth < 4 && children.size() >= 2) {
        WriteSubtree(tree, children[0], depth + 1, items);
        for (std::size_t i = 1; i < children.size(); ++i) {
            WriteSubtree(tree, children[i], depth + 1, items);
            items.push_back("ORB");
        }
    }
    items.push_back(tree.nodes[node].text);
}

// LD, AND or OR followed by one of the six relations; asked of every token of
// a block, so it builds no strings.
bool IsCompareMnemonic(std::string_view word) {
    static constexpr std::string_view forms[] = {"LD", "AND", "OR"};
    static constexpr std::string_view relations[] = {"=", ">", "<", "<>", ">=", "<="};
    for (std::string_view form : forms) {
        if (word.substr(0, form.size()) != form) continue;
        const std::string_view relation = word.substr(form.size());
        for (std::string_view candidate : relations)
            if (relation == candidate) return true;
    }
    return false;
}

using FormMap = std::map<std::string, std::string, std::less<>>;

// Drops each "ORB" that closes a branch of one instruction of `width`
// tokens, turning that instruction's LD-form into its OR-form. The tokens
// are folded where they lie: the token `width` before an "ORB" is read as it
// was before the fold, from the last four seen.
void FoldSingleBranches(std::vector<std::string_view>& tokens, std::size_t width,
                        const FormMap& orForms) {
    std::array<std::string_view, 4> seen;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        seen[i % seen.size()] = token;
        if (token != "ORB") {
            tokens[kept++] = token;
            continue;
        }
        const auto orForm =
            i >= width ? orForms.find(seen[(i - width) % seen.size()]) : orForms.end();
        if (orForm != orForms.end() && kept >= width)
            tokens[kept - width] = orForm->second;
        else
            tokens[kept++] = "ORB";
    }
    tokens.resize(kept);
}

} // namespace

BranchTreeResult BuildBranchTree(const CellGrid& g) {
    TreeBuilder builder(g);
    const int b = FindBandEnd(g);
    auto top = builder.CollectBranchEnds(0, b, ColumnCount - 1);
    if (!top) return {builder.Take(), 0};
    builder.AddBranchChains(*top, std::nullopt);

    std::vector<BranchEnd> covered = *top;
    for (int pass = 1; pass <= 3; ++pass) {
        std::vector<BranchEnd> found;
        for (const BranchEnd& end : covered) {
            if (ContainsText("*LD", builder.TextOf(end.index))) continue;
            auto inner = builder.CollectBranchEnds(end.row, b, end.column - 1);
            if (!inner) return {builder.Take(), end.row};
            builder.AddBranchChains(*inner, end.index);
            found.insert(found.end(), inner->begin(), inner->end());
        }
        covered = std::move(found);
    }
    return {builder.Take(), std::nullopt};
}

std::vector<std::string> FlattenBranchTree(const BranchTree& tree) {
    std::vector<std::string> items;
    const auto& top = tree.nodes[0].children;
    if (top.size() < 2) return items;
    WriteSubtree(tree, top[0], 1, items);
    for (std::size_t i = 1; i < top.size(); ++i) {
        WriteSubtree(tree, top[i], 1, items);
        items.push_back("ORB");
    }
    return items;
}

// A tall block gives hundreds of thousands of tokens: they are views into
// the items, folded in place, so the block costs little beside its items.
std::vector<std::string> FoldOrBranches(const std::vector<std::string>& items) {
    std::vector<std::string_view> tokens;
    for (const std::string& item : items) {
        const auto star = item.find('*');
        const std::string_view body = star == std::string::npos
                                          ? std::string_view(item)
                                          : std::string_view(item).substr(star + 1);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= body.size(); ++i) {
            if (i < body.size() && body[i] != ' ' && body[i] != '\r' && body[i] != '\n') continue;
            if (i > start) tokens.push_back(body.substr(start, i - start));
            start = i + 1;
        }
    }

    static const FormMap contactForms = {
        {"LD", "OR"}, {"LDI", "ORI"}, {"LDP", "ORP"}, {"LDF", "ORF"}};
    static const FormMap compareForms = {{"LD=", "OR="},   {"LD>", "OR>"},   {"LD<", "OR<"},
                                         {"LD<>", "OR<>"}, {"LD>=", "OR>="}, {"LD<=", "OR<="}};
    FoldSingleBranches(tokens, 2, contactForms);
    FoldSingleBranches(tokens, 3, compareForms);

    // A compare takes its two operands with it; the joined texts live beside the views.
    std::deque<std::string> compares;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (IsCompareMnemonic(tokens[i])) {
            std::string instruction(tokens[i]);
            for (int k = 0; k < 2 && i + 1 < tokens.size(); ++k)
                (instruction += ' ') += tokens[++i];
            tokens[kept++] = compares.emplace_back(std::move(instruction));
        } else {
            tokens[kept++] = tokens[i];
        }
    }
    tokens.resize(kept);

    std::vector<std::string> instructions;
    std::string_view pending;
    bool hasPending = false;
    for (const std::string_view item : tokens) {
        const std::string_view firstWord = item.substr(0, item.find(' '));
        if (IsCompareMnemonic(firstWord) || item == "INV" || item == "ORB") {
            instructions.emplace_back(item);
        } else if (hasPending) {
            std::string instruction(pending);
            (instruction += ' ') += item;
            instructions.push_back(std::move(instruction));
            hasPending = false;
        } else {
            pending = item;
            hasPending = true;
        }
    }
    if (hasPending) instructions.emplace_back(pending);
    return instructions;
}

} // namespace torvale
