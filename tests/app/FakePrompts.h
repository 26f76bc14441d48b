// Scripted answers for the dialogs and message boxes a window command asks.
#pragma once

#include "app/UserPrompts.h"

#include <deque>
#include <string>
#include <vector>

namespace torvale {

struct FakePrompts : UserPrompts {
    std::deque<std::optional<std::string>> fileNames; // nullopt: the dialog is cancelled
    std::deque<bool> answers;
    // Unscripted, "Save changes to NAME?" is answered Don't Save, as if no question came.
    std::deque<SaveChoice> saveChoices;
    std::deque<std::optional<std::string>> texts; // nullopt, or none left: cancelled
    std::vector<std::string> shown;               // "caption: text" of every message box

    std::optional<std::string> NextName(FileDialogMemory& dialog) {
        if (fileNames.empty()) return std::nullopt;
        auto name = fileNames.front();
        fileNames.pop_front();
        if (name) dialog.lastName = *name;
        return name;
    }
    std::optional<std::string> AskOpenName(QWidget*, FileDialogMemory& dialog) override {
        return NextName(dialog);
    }
    std::optional<std::string> AskSaveName(QWidget*, FileDialogMemory& dialog) override {
        return NextName(dialog);
    }
    bool AskYesNo(QWidget*, const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    void Inform(QWidget*, const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
    }
    SaveChoice AskSaveChanges(QWidget*, const std::string& text,
                              const std::string& caption) override {
        shown.push_back(caption + ": " + text);
        if (saveChoices.empty()) return SaveChoice::Discard;
        const SaveChoice choice = saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }
    std::optional<std::string> AskText(QWidget*, const std::string&, const std::string&,
                                       const std::string&) override {
        if (texts.empty()) return std::nullopt;
        auto text = texts.front();
        texts.pop_front();
        return text;
    }
    void ShowError(QWidget*, const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
    }
};

} // namespace torvale
