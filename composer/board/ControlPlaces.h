#pragma once
// Where the window's fixed controls stand, in logical pixels of the client area (the central
// widget under the menu bar): left, top, width, height. Controls in a frame are placed relative
// to the frame. The board and the controls around it follow the layout (BoardLayout.h).
#include <QRect>

namespace orvane::composer::places {

inline constexpr QRect Label6{8, 0, 193, 17};  // "Functions"
inline constexpr QRect FunctionsFrame{8, 16, 201, 25};
inline constexpr int FunctionButLeft[3]{0, 24, 48};  // in FunctionsFrame, top 0
inline constexpr int CopyButLeft = 72;
inline constexpr int CutButLeft = 96;
inline constexpr int PasteButLeft = 120;
inline constexpr int PasteIntoButLeft = 144;
inline constexpr int InsertColumnButLeft = 168;
inline constexpr int PictureButtonSize = 25;
inline constexpr QRect Label1{208, 0, 193, 17};  // "Tempo"
inline constexpr QRect HScroll2{208, 16, 193, 17};
inline constexpr QRect TempoLabel{208, 32, 193, 17};
inline constexpr QRect RewindBut{56, 64, 25, 25};
inline constexpr QRect PlayAndStop[2]{{88, 64, 25, 25}, {120, 64, 25, 25}};
inline constexpr QRect Label4{208, 56, 193, 17};  // "Instruments"
inline constexpr QRect Combo1{208, 72, 193, 21};
inline constexpr QRect InstLabel{8, 96, 201, 17};
inline constexpr QRect Label2{408, 0, 193, 17};  // "Edit Track"
inline constexpr QRect EditTrackFrame{408, 16, 193, 33};
inline constexpr QRect Label3{408, 56, 193, 17};  // "Hide Tracks"
inline constexpr QRect MuteTrackFrame{408, 72, 193, 33};
inline constexpr QRect Label5{608, 0, 81, 17};  // "Transpose"
inline constexpr QRect TransposeFrame{608, 16, 81, 25};
inline constexpr int TransposeButLeft[2]{16, 40};  // in TransposeFrame, top 0

}  // namespace orvane::composer::places
