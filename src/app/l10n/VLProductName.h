#pragma once

#include <QString>

// The product's name in the interface language. The desktop shows the application's display
// name after every window title, so it is made that name before a window shows.
namespace VLProductName {

QString displayName();
void applyAsDisplayName();

} // namespace VLProductName
