// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the X server's screen saver state as the screen saver extension
// reports it: "on" while the saver blanks the screen, "off" while it waits
// for its time, "disabled" while it cannot come (no timeout, or a client
// has suspended it); then the milliseconds since the last input.
#include <stdio.h>
#include <stdlib.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

int main(void)
{
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "saverstate: no X server\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, screen->root), NULL);
    if (!info) {
        fprintf(stderr, "saverstate: no screen saver extension\n");
        return 2;
    }
    const char* state = info->state == XCB_SCREENSAVER_STATE_ON         ? "on"
                        : info->state == XCB_SCREENSAVER_STATE_OFF      ? "off"
                        : info->state == XCB_SCREENSAVER_STATE_DISABLED ? "disabled"
                                                                        : "cycle";
    printf("%s %u\n", state, info->ms_since_user_input);
    free(info);
    xcb_disconnect(c);
    return 0;
}
