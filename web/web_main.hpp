#pragma once

// The browser build's entry: banner, game, overlay, and a frame loop that hands
// control back to the browser once per frame. Elsewhere it does nothing.
void run_web();
