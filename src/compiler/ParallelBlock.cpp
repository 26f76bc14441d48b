// Parallel blocks: the branch tree of a segment and its LD, OR and ORB instructions.
#include "compiler/ParallelBlock.h"

#include "compiler/Translate.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

namespace torvale {
namespace {

struct BranchEnd {
    int column, row, index;
};

// The rightmost column from..to with a link down from row r; -1 when none.
int FindLinkDown(const CellGrid& g, int r, int from, int to) {
    if (r >= g.RowCount() - 1)
        return -1;
    for (int c = from; c >= to; --c)
        if (g.V(r + 1, c))
            return c;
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
        if (k == -1)
            return std::nullopt;
        std::vector<BranchEnd> ends{{k, row, nextIndex_++}};
        for (int i = row; i < last; ++i) {
            if (FindLinkDown(g_, i, k, k) == -1)
                break;
            const int kind = g_.K(i + 1, k);
            if (kind != KindEmpty && kind != -1)
                ends.push_back({k, i + 1, nextIndex_++});
        }
        return ends;
    }

    std::string Chain(const BranchEnd& end) const {
        std::vector<std::string> taken;
        if (auto first = EmitCell(g_, end.row, end.column))
            taken.push_back(*first);
        for (int c = end.column - 1; c >= 0; --c) {
            if (FindLinkDown(g_, end.row, c, c) != -1)
                break;
            if (auto instruction = EmitCell(g_, end.row, c))
                taken.push_back(*instruction);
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
            const int parentNode = parent ? nodeOfIndex_.at(*parent) : 0;
            tree_.nodes[parentNode].children.push_back(node);
            nodeOfIndex_[end.index] = node;
        }
    }

    const std::string& TextOf(int index) const { return tree_.nodes[nodeOfIndex_.at(index)].text; }
    BranchTree Take() { return std::move(tree_); }

private:
    const CellGrid& g_;
    BranchTree tree_;
    std::map<int, int> nodeOfIndex_;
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
        if (word.substr(0, form.size()) != form)
            continue;
        const std::string_view relation = word.substr(form.size());
        for (std::string_view candidate : relations)
            if (relation == candidate)
                return true;
    }
    return false;
}

// Drops each "ORB" that closes a branch of one instruction of `width`
// tokens, turning that instruction's LD-form into its OR-form.
std::vector<std::string> FoldSingleBranches(const std::vector<std::string>& tokens, std::size_t width,
                                            const std::map<std::string, std::string>& orForms) {
    std::vector<std::string> folded;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "ORB") {
            folded.push_back(tokens[i]);
            continue;
        }
        const auto orForm = i >= width ? orForms.find(tokens[i - width]) : orForms.end();
        if (orForm != orForms.end() && folded.size() >= width)
            folded[folded.size() - width] = orForm->second;
        else
            folded.push_back("ORB");
    }
    return folded;
}

} // namespace

BranchTreeResult BuildBranchTree(const CellGrid& g) {
    TreeBuilder builder(g);
    const int b = FindBandEnd(g);
    auto top = builder.CollectBranchEnds(0, b, ColumnCount - 1);
    if (!top)
        return {builder.Take(), 0};
    builder.AddBranchChains(*top, std::nullopt);

    std::vector<BranchEnd> covered = *top;
    for (int pass = 1; pass <= 3; ++pass) {
        std::vector<BranchEnd> found;
        for (const BranchEnd& end : covered) {
            if (ContainsText("*LD", builder.TextOf(end.index)))
                continue;
            auto inner = builder.CollectBranchEnds(end.row, b, end.column - 1);
            if (!inner)
                return {builder.Take(), end.row};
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
    if (top.size() < 2)
        return items;
    WriteSubtree(tree, top[0], 1, items);
    for (std::size_t i = 1; i < top.size(); ++i) {
        WriteSubtree(tree, top[i], 1, items);
        items.push_back("ORB");
    }
    return items;
}

std::vector<std::string> FoldOrBranches(const std::vector<std::string>& items) {
    std::vector<std::string> tokens;
    for (const std::string& item : items) {
        const auto star = item.find('*');
        const std::string body = star == std::string::npos ? item : item.substr(star + 1);
        std::string word;
        for (char c : body + " ") {
            if (c == ' ' || c == '\r' || c == '\n') {
                if (!word.empty())
                    tokens.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
    }

    tokens = FoldSingleBranches(tokens, 2, {{"LD", "OR"}, {"LDI", "ORI"}, {"LDP", "ORP"}, {"LDF", "ORF"}});
    tokens = FoldSingleBranches(tokens, 3,
                                {{"LD=", "OR="}, {"LD>", "OR>"}, {"LD<", "OR<"},
                                 {"LD<>", "OR<>"}, {"LD>=", "OR>="}, {"LD<=", "OR<="}});

    std::vector<std::string> joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (IsCompareMnemonic(tokens[i])) {
            std::string instruction = tokens[i];
            for (int k = 0; k < 2 && i + 1 < tokens.size(); ++k)
                instruction += " " + tokens[++i];
            joined.push_back(instruction);
        } else {
            joined.push_back(tokens[i]);
        }
    }

    std::vector<std::string> instructions;
    std::optional<std::string> pending;
    for (const std::string& item : joined) {
        const std::string firstWord = item.substr(0, item.find(' '));
        if (IsCompareMnemonic(firstWord) || item == "INV" || item == "ORB") {
            instructions.push_back(item);
        } else if (pending) {
            instructions.push_back(*pending + " " + item);
            pending.reset();
        } else {
            pending = item;
        }
    }
    if (pending)
        instructions.push_back(*pending);
    return instructions;
}

} // namespace torvale
