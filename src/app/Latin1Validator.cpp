// Entry fields take only the 8-bit characters the documents store byte for byte.
#include "app/Latin1Validator.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace torvale {

QValidator* MakeLatin1Validator(QObject* parent) {
    return new QRegularExpressionValidator(QRegularExpression("[\\x{1}-\\x{ff}]*"), parent);
}

} // namespace torvale
