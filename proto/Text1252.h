#pragma once
// The one conversion point between protocol bytes (Windows-1252) and QString.

#include <QString>
#include <string>
#include <string_view>

QString fromWire(std::string_view bytes);
std::string toWire(const QString& text); // characters outside Windows-1252 become "?"
