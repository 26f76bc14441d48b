// Parallel blocks: the branch tree of a segment and its LD, OR and ORB instructions.
#pragma once

#include "compiler/CellGrid.h"

#include <optional>
#include <string>
#include <vector>

namespace torvale {

// An ordered tree of text nodes; node 0 is the root "vek".
struct BranchTree {
    struct Node {
        std::string text; // index "*" chain, each instruction followed by CR LF
        std::vector<int> children;
    };
    std::vector<Node> nodes;
};

struct BranchTreeResult {
    BranchTree tree;
    // The segment row of a branch no vertical line could be followed from:
    // one that neither starts in the first column nor ends at a link.
    std::optional<int> unfollowedRow;
};

// Follows the vertical lines of the segment from right to left, four levels deep.
BranchTreeResult BuildBranchTree(const CellGrid& segment);

// The node texts and "ORB" items of the tree, children before their parent.
std::vector<std::string> FlattenBranchTree(const BranchTree& tree);

// The block's instructions, single-contact and single-compare branches as OR-forms.
std::vector<std::string> FoldOrBranches(const std::vector<std::string>& items);

} // namespace torvale
