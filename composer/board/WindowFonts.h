#pragma once
// The window's fonts, each the named family where installed, else the nearest installed sans.
#include <QFont>

namespace orvane::composer {

QFont WindowFont();       // "Verdana" 8.25 point
QFont SideBarFont();      // "Verdana" 9.75 point
QFont TrackButtonFont();  // "Arial" 12 point bold

}  // namespace orvane::composer
