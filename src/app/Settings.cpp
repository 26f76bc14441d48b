// The settings file: the user's by default, or one a test names.
#include "app/Settings.h"

namespace torvale {

Settings::Settings()
    : store_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "torvale",
                                         "torvale")) {}

Settings::Settings(const QString& file)
    : store_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

} // namespace torvale
