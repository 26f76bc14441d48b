// Application-wide settings made once before any window exists.
#pragma once

class QApplication;

namespace torvale {

// The application title "Torvale", the windows' icon and their 11-pixel font.
void SetUpApplication(QApplication& app);

} // namespace torvale
