#pragma once
// Places of the board and the controls around it for a board of W x H logical pixels, in the
// client area. The board itself stands at 40, 136.
#include <QRect>

namespace orvane::composer {

struct BoardLayout {
  QRect Shape3, Shape2, TopBarOverlay, SideBar, Shape1, MusicBox, VScroll1, HScroll1;
};

inline BoardLayout BoardLayoutFor(int w, int h) {
  return BoardLayout{QRect(8, 120, 33, 17),        QRect(40, 120, w + 20, 17),
                     QRect(40, 120, w - 1, 17),    QRect(8, 136, 33, h + 20),
                     QRect(8, 136, w + 34, h + 2), QRect(40, 136, w, h),
                     QRect(w + 43, 136, 17, h),    QRect(40, h + 139, w + 2, 17)};
}

// The smallest client area the layout allows, and the margins of the client area around a
// W x H board when the window is not maximized.
inline constexpr int kMinimumClientWidth = 718;
inline constexpr int kMinimumClientHeight = 325;
inline constexpr int kClientWidthAroundBoard = 69;    // client width = W + 69
inline constexpr int kClientHeightAroundBoard = 164;  // client height = H + 164

}  // namespace orvane::composer
