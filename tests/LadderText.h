// A compact text form of ladders for tests: one string per row, twelve blank-separated cells.
//   .  empty        -  wire        /  INV         X0  contact (any name)
//   !X0 closed      ^X0 rising     _X0 falling    (Y0) coil   (T0,K10) timer coil
//   [SET,M0] function coil   {ADD,D0,D1,D2} word box   =D0,K5 >a,b <a,b <>a,b <=a,b >=a,b
//   a leading | puts a vertical link on the cell: |X2, |., |-
#pragma once

#include "document/Cell.h"
#include "document/Ladder.h"
#include "document/SplitFields.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvale::test {

inline std::string CellOf(std::string token) {
    bool link = false;
    if (!token.empty() && token[0] == '|') {
        link = true;
        token = token.substr(1);
    }
    int kind = KindContactNO;
    std::vector<std::string> slots;
    auto inner = [&](std::size_t skip, std::size_t trim) {
        return SplitFields(token.substr(skip, token.size() - skip - trim), ',');
    };
    static const std::pair<const char*, int> compares[] = {{"<>", KindCmpNe}, {"<=", KindCmpLe},
                                                           {">=", KindCmpGe}, {"=", KindCmpEq},
                                                           {">", KindCmpGt},  {"<", KindCmpLt}};
    bool isCompare = false;
    for (const auto& [symbol, compareKind] : compares) {
        const std::string s = symbol;
        if (token.rfind(s, 0) == 0 && token.size() > s.size()) {
            kind = compareKind;
            slots = inner(s.size(), 0);
            isCompare = true;
            break;
        }
    }
    if (isCompare) {
    } else if (token == ".") {
        kind = KindEmpty;
    } else if (token == "-") {
        kind = KindHLine;
    } else if (token == "/") {
        kind = KindInv;
    } else if (token[0] == '!') {
        kind = KindContactNC, slots = {token.substr(1)};
    } else if (token[0] == '^') {
        kind = KindContactRise, slots = {token.substr(1)};
    } else if (token[0] == '_') {
        kind = KindContactFall, slots = {token.substr(1)};
    } else if (token[0] == '(') {
        kind = KindOutCoil, slots = inner(1, 1);
    } else if (token[0] == '[') {
        kind = KindFuncCoil, slots = inner(1, 1);
    } else if (token[0] == '{') {
        kind = KindWordBox, slots = inner(1, 1);
    } else {
        slots = {token};
    }
    std::string cell = MakeCell(kind, slots);
    if (link) cell.replace(cell.find('@') + 1, 3, "3&0");
    return cell;
}

inline RowList Ladder(const std::vector<std::string>& rows) {
    RowList ladder;
    for (const auto& row : rows) {
        std::istringstream words(row);
        std::vector<std::string> cells;
        std::string word;
        while (words >> word)
            cells.push_back(CellOf(word));
        if (cells.size() != ColumnCount)
            throw std::invalid_argument("a test row needs 12 cells: " + row);
        ladder.push_back(JoinFields(cells, ';'));
    }
    return ladder;
}

inline EditorState EditorOf(const RowList& rows) {
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    return editor;
}

} // namespace torvale::test
