// What the windows remember between sessions: every key with its default, in one place.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace torvale {

// A remembered value: its key in the settings file and what it reads as
// before anything was stored.
template <class T> struct SettingKey {
    const char* name;
    T fallback;
};

namespace setting {
// The main window's size and place (QWidget::saveGeometry); empty on a first start.
inline const SettingKey<QByteArray> MainGeometry{"MainWindow/geometry", {}};
// Splitter2 (the project panel beside the work area) and Splitter4 (the
// ladder above the data grid), as QSplitter::saveState; empty: the layout's own.
inline const SettingKey<QByteArray> SideSplitter{"MainWindow/sideSplitter", {}};
inline const SettingKey<QByteArray> LadderSplitter{"MainWindow/ladderSplitter", {}};
// The compiler messages' height when they open (Splitter1).
inline const SettingKey<int> MessageHeight{"MainWindow/messageHeight", 87};
// How Program > "Write to controller…" runs stcgal: the program (empty: PATH,
// then ~/.local/bin), the boot loader protocol (stc89, stc89a or auto) and the
// rate of the upload.
inline const SettingKey<QString> StcgalPath{"Flash/stcgal", {}};
inline const SettingKey<QString> FlashProtocol{"Flash/protocol", "stc89"};
inline const SettingKey<int> UploadBaud{"Flash/uploadBaud", 19200};
// View > Zoom of the ladder, 1 to 3; 0 until chosen: a first start takes the
// screen's device pixel ratio.
inline const SettingKey<int> LadderZoom{"View/zoom", 0};
// The Watch window's list of each program file, the latest first: a program's path, then
// its entries ("X0 Y0 D5"), then the next program's path...
inline const SettingKey<QStringList> WatchLists{"Watch/lists", {}};
// File > the recent program files, most recent first, as absolute names.
inline const SettingKey<QStringList> RecentFiles{"Files/recent", {}};
} // namespace setting

class Settings {
  public:
    // The user's settings file, $XDG_CONFIG_HOME/torvale/torvale.ini.
    Settings();
    // A settings file of its own, so a test never reads or changes the user's.
    explicit Settings(const QString& file);

    template <class T> T Value(const SettingKey<T>& key) const {
        return store_->value(key.name, QVariant::fromValue(key.fallback)).template value<T>();
    }
    template <class T> void SetValue(const SettingKey<T>& key, const T& value) {
        store_->setValue(key.name, QVariant::fromValue(value));
    }
    // Writes what was set to the file now rather than when the settings go.
    void Sync() { store_->sync(); }

  private:
    std::unique_ptr<QSettings> store_;
};

} // namespace torvale
