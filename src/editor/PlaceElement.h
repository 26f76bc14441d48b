// Element entry: the entry text's upper-casing, help line, placement and re-edit.
#pragma once

#include "document/Ladder.h"

#include <optional>
#include <string>

namespace torvale {

// The 13 letters x y m s t c e r p l f k d become upper case; all others stay.
std::string UpperCaseEntry(std::string text);

// The help line for a typed character, or nothing to leave it as it is.
std::optional<std::string> HelpLineFor(char typed);

inline constexpr const char* HelpLineStart = "Help:>";

enum class PlaceOutcome {
    Done,       // placed, or refused as the kinds' rules say: the window closes
    OnEndRow,   // nothing at all: the window stays open with its text
    NoToken,    // a kind that needs operands got none: the window stays open
    BadOperand, // the text holds a character the document cannot keep
};

struct PlaceResult {
    PlaceOutcome outcome;
    std::string helpLine; // for NoToken and BadOperand: why nothing was stored
};

// Writes at most one cell from the entry text, by PendingKind, at the cursor
// (output elements in column 11).
PlaceResult PlaceElement(RowList& rows, EditorState& editor, const std::string& entryText);

// Re-edit of the cursor cell: sets PendingKind to the cell's kind and gives
// the entry text, or nothing when the kind has no entry (END row, 0 to 3).
std::optional<std::string> ReEditText(const RowList& rows, EditorState& editor);

} // namespace torvale
