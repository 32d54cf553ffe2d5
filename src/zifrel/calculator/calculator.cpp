#include "calculator.h"

namespace zifrel {

LanguageTexts languageTexts(int) { return {}; }
QString subtotalCaption(int) { return {}; }
VatWindowFigures vatWindowFigures(const QString&, const QString&, const QString&, const QLocale&) { return {}; }
QString vatConvertErrorText() { return QStringLiteral("Convert error float"); }
std::array<QString, 2> vatButtonCaptions(int) { return {}; }
std::optional<VatField> vatFieldForChoice(int) { return std::nullopt; }
QStringList formulaFileLines(const QString& formula) { return {formula}; }
QString formulaFromLines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

Calculator::Calculator(const QLocale& locale) : locale_(locale) {}
Effect Calculator::formShow() { return {}; }
void Calculator::setLanguage(int language) { language_ = language; }
Effect Calculator::press(Key, const QString&) { return {}; }
Effect Calculator::digit(const QString&, QChar) { return {}; }
Effect Calculator::editKey() { return {}; }
Effect Calculator::clearInput() { return {}; }
Effect Calculator::operatorKey(QChar, const QString&) { return {}; }
Effect Calculator::percent(const QString&) { return {}; }
Effect Calculator::clearEntry() { return {}; }
Effect Calculator::powerKey(const QString&) { return {}; }
Effect Calculator::squareRoot(const QString&) { return {}; }
Effect Calculator::changeSign(const QString&) { return {}; }
Effect Calculator::reciprocal(const QString&) { return {}; }
Effect Calculator::memoryIn(const QString&) { return {}; }
Effect Calculator::memoryOut(const QString&) { return {}; }
Effect Calculator::memoryClear() { return {}; }
Effect Calculator::equals(const QString&) { return {}; }
Effect Calculator::hexToInt(const QString&) { return {}; }
Effect Calculator::intToHex(const QString&) { return {}; }
Effect Calculator::integerPart(const QString&) { return {}; }
Effect Calculator::setRounding(bool, const QString&) { return {}; }
Effect Calculator::vatPlus(const QString&) { return {}; }
Effect Calculator::vatMinus(const QString&) { return {}; }
void Calculator::vatWindowClosed() {}
Effect Calculator::copyVatField(const QString&) { return {}; }
std::optional<QString> Calculator::saveProposal(const QString&, Effect*) const { return std::nullopt; }
std::optional<QString> Calculator::saveFormulaFile(const QString&, const QString&) const { return std::nullopt; }
Effect Calculator::loadBegin() { return {}; }
Effect Calculator::loadFormulaFile(const QString&) { return {}; }
Effect Calculator::evaluateFormula() { return {}; }
Effect Calculator::evaluatePercent(const QString&) { return {}; }
void Calculator::evaluateInto(Effect&) {}

} // namespace zifrel
