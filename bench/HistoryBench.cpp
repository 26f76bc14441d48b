// An edit and its undo on a 100 000-row ladder: the time of each and the bytes one undo step keeps.
#include "document/History.h"
#include "editor/EditSteps.h"

#include <benchmark/benchmark.h>

using namespace torvale;

namespace {

constexpr int LadderRowCount = 100000;

enum class Edit { Element, InsertRow, DeleteRow };

struct Document {
    RowList rows;
    EditorState editor;
    History history;
    Document() {
        const std::string rung = "4@0&0@X0&0&0&0@0;" + std::string(EmptyRow().substr(16));
        rows.assign(LadderRowCount, rung);
        editor.EndLine = LadderRowCount;
        editor.CursorRow = LadderRowCount / 2;
        editor.CursorCol = 3;
        editor.PendingKind = KindContactNC;
    }
    std::optional<Change> Step(Edit edit) {
        switch (edit) {
        case Edit::Element:
            return PlaceElementStep(rows, editor, "M100").change;
        case Edit::InsertRow:
            return InsertRowStep(rows, editor);
        case Edit::DeleteRow:
            return DeleteRowStep(rows, editor);
        }
        return std::nullopt;
    }
};

void EditStep(benchmark::State& state, Edit edit) {
    Document document;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto change = document.Step(edit);
        bytes = ChangeBytes(*change);
        document.history.Push(std::move(*change));
        state.PauseTiming();
        document.history.Undo(document.rows, document.editor);
        state.ResumeTiming();
    }
    state.counters["step_bytes"] = static_cast<double>(bytes);
}

void UndoStep(benchmark::State& state, Edit edit) {
    Document document;
    for (auto _ : state) {
        state.PauseTiming();
        document.history.Push(std::move(*document.Step(edit)));
        state.ResumeTiming();
        document.history.Undo(document.rows, document.editor);
    }
}

} // namespace

BENCHMARK_CAPTURE(EditStep, element, Edit::Element)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndoStep, element, Edit::Element)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditStep, insert_row, Edit::InsertRow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndoStep, insert_row, Edit::InsertRow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditStep, delete_row, Edit::DeleteRow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UndoStep, delete_row, Edit::DeleteRow)->Unit(benchmark::kMicrosecond);
