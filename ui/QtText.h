#pragma once
// Game text meets the toolkit here: Windows-1251 bytes in the model, QString on screen.

#include <QString>
#include <string>
#include <string_view>

namespace vorkant {

QString ToQt(std::string_view win1251);
// Raises EConvertError naming the first character that Windows-1251 cannot hold.
std::string FromQt(const QString& text);
// Refuses a typed text the game files cannot hold: raises EConvertError with a message for the
// user naming the first character to blame.
void CheckGameText(const QString& text);

} // namespace vorkant
