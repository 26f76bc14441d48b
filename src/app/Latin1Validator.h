// Entry fields take only the 8-bit characters the documents store byte for byte.
#pragma once

class QObject;
class QValidator;

namespace torvale {

QValidator* MakeLatin1Validator(QObject* parent);

} // namespace torvale
