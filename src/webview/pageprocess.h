#pragma once

#include "webview/engine.h"

class QWidget;

namespace kelva::webview {

// Pages shown by a process of their own, kelva_pages, so that the web engine never loads
// into the window's process and all of its memory goes with that process: it is started
// with the first such page and ends a moment after the last one has gone. Each page is
// drawn into a native window inside the view; mouse and wheel go to the page directly,
// keys pressed in the view are passed on to it.
//
// Returns nullptr where there is no such process to start (then the caller shows the page
// itself). GUI thread only.
Engine *makePageProcessEngine(QWidget *owner, EngineEvents events);

// The page process's executable: KELVA_PAGE_PROCESS when set ("none": no page process),
// else kelva_pages beside the page engine's module.
QString pageProcessPath();

} // namespace kelva::webview
