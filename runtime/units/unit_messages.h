// Private messages the runtime's units exchange.
#pragma once

#include <windows.h>

namespace nx {

// A data-source unit announces its name (wParam: its zero-terminated name; the loader sends the
// same message with wParam 0 to every control once loading is done).
inline constexpr UINT kMsgDataSourceAnnounce = WM_APP + 0x6F;
// Asks a bound unit for the data-source unit it is bound to (the answer is 0 for none).
inline constexpr UINT kMsgBoundDataSource = WM_APP + 0x70;
// Asks a label to raise its event 0 with wParam and lParam as two integer arguments.
inline constexpr UINT kMsgRaiseLabelEvent = WM_APP + 0x75;

}  // namespace nx
