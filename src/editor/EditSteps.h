// The editing tools as undo steps: each runs its tool and returns the change it made.
#pragma once

#include "document/History.h"
#include "editor/CellTools.h"
#include "editor/PlaceElement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvale {

// Runs an edit that rewrites the given rows in place (no row comes or goes) and
// returns the rows it really changed, or nothing when it changed none.
std::optional<Change> RecordRows(RowList& rows, EditorState& editor, std::vector<int> touched,
                                 std::string name, const std::function<void()>& edit);

// The tools at the cursor, named for the Edit menu.
std::optional<Change> DeleteElementStep(RowList& rows, EditorState& editor);
std::optional<Change> AutoLineStep(RowList& rows, EditorState& editor);
std::optional<Change> InsertRowStep(RowList& rows, EditorState& editor);
std::optional<Change> DeleteRowStep(RowList& rows, EditorState& editor);

struct PlaceStep {
    PlaceResult result;
    std::optional<Change> change;
};
PlaceStep PlaceElementStep(RowList& rows, EditorState& editor, const std::string& entryText);

struct PickStep {
    bool picking = false; // as ApplyPick returns
    std::optional<Change> change;
};
PickStep ApplyPickStep(RowList& rows, EditorState& editor, const PressState& press);

// "(3, 5)": a cell as column, row.
std::string CellPlaceText(int column, int row);

} // namespace torvale
