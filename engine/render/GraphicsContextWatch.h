#pragma once

// Engine-internal: a browser may take the page's WebGL context away (a phone backgrounding the
// tab, short of memory) and give it back later. The watch lets the browser restore it (the lost
// event's default would keep it lost for good) and tells the RenderModule once it is back, so the
// renderer and every texture are made again. Natively SDL reports a lost device as a render reset
// event (see Window), and there is nothing to watch.
class GraphicsContextWatch {
public:
    // Starts watching the page's canvas; calling it again changes nothing.
    static void Start();
    // True once after a lost context came back.
    static bool TakeRestored();
};
