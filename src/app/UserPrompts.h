// The file dialogs and message boxes a command asks through, replaceable in tests.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace torvale {

// A file dialog that offers the name last chosen in it.
struct FileDialogMemory {
    std::string filter;             // e.g. "*.txt"
    std::string lastName;           // empty until a name was chosen
    std::string defaultSuffix = {}; // appended to a name typed without one, e.g. "bin"
};

// The answers to "Save changes to NAME?".
enum class SaveChoice { Save, Discard, Cancel };

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;
    virtual std::optional<std::string> AskOpenName(QWidget* parent, FileDialogMemory& dialog) = 0;
    virtual std::optional<std::string> AskSaveName(QWidget* parent, FileDialogMemory& dialog) = 0;
    // Question icon, Yes and No buttons; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const std::string& text, const std::string& caption) = 0;
    virtual void Inform(QWidget* parent, const std::string& text, const std::string& caption) = 0;
    // A line of text, offered filled with suggestion; nothing when cancelled.
    virtual std::optional<std::string> AskText(QWidget* parent, const std::string& label,
                                               const std::string& caption,
                                               const std::string& suggestion) = 0;
    // Warning icon, Save, Don't Save and Cancel buttons; Escape cancels.
    virtual SaveChoice AskSaveChanges(QWidget* parent, const std::string& text,
                                      const std::string& caption) = 0;
    virtual void ShowError(QWidget* parent, const std::string& text,
                           const std::string& caption) = 0;
};

// Real Qt dialogs and message boxes.
class DialogPrompts : public UserPrompts {
  public:
    std::optional<std::string> AskOpenName(QWidget* parent, FileDialogMemory& dialog) override;
    std::optional<std::string> AskSaveName(QWidget* parent, FileDialogMemory& dialog) override;
    bool AskYesNo(QWidget* parent, const std::string& text, const std::string& caption) override;
    void Inform(QWidget* parent, const std::string& text, const std::string& caption) override;
    SaveChoice AskSaveChanges(QWidget* parent, const std::string& text,
                              const std::string& caption) override;
    std::optional<std::string> AskText(QWidget* parent, const std::string& label,
                                       const std::string& caption,
                                       const std::string& suggestion) override;
    void ShowError(QWidget* parent, const std::string& text, const std::string& caption) override;
};

} // namespace torvale
