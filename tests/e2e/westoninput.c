// SPDX-License-Identifier: GPL-3.0-or-later
// A seat for a headless compositor, driven through a FIFO, so that the
// end-to-end runs under Wayland click and type as a user would: the events
// take the compositor's own input path to the programs' windows.
// Load with weston --modules=/path/westoninput.so; the FIFO is
// $OC_WESTON_INPUT. One command a line:
//   move X Y | down | up | click X Y | key CODE... (evdev codes, pressed in
//   order, released in reverse: "key 29 45" is Ctrl+X)
#include <libweston/libweston.h>
#include <linux/input-event-codes.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-server-core.h>

// Exported by libweston 10, declared only in its private backend header.
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct input {
    struct weston_seat seat;
    int fd;
    char line[512];
    size_t used;
};

static void button(struct input* in, enum wl_pointer_button_state state)
{
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_button(&in->seat, &now, BTN_LEFT, state);
    notify_pointer_frame(&in->seat);
}

static void move(struct input* in, double x, double y)
{
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_motion_absolute(&in->seat, &now, x, y);
    notify_pointer_frame(&in->seat);
}

static void keys(struct input* in, const char* list)
{
    uint32_t codes[8];
    int n = 0;
    char* end;
    while (n < 8) {
        const unsigned long code = strtoul(list, &end, 10);
        if (end == list) break;
        codes[n++] = (uint32_t)code;
        list = end;
    }
    struct timespec now;
    weston_compositor_get_time(&now);
    for (int i = 0; i < n; ++i)
        notify_key(&in->seat, &now, codes[i], WL_KEYBOARD_KEY_STATE_PRESSED,
                   STATE_UPDATE_AUTOMATIC);
    for (int i = n - 1; i >= 0; --i)
        notify_key(&in->seat, &now, codes[i], WL_KEYBOARD_KEY_STATE_RELEASED,
                   STATE_UPDATE_AUTOMATIC);
}

static void command(struct input* in, const char* line)
{
    double x, y;
    if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
        move(in, x, y);
    } else if (sscanf(line, "click %lf %lf", &x, &y) == 2) {
        move(in, x, y);
        button(in, WL_POINTER_BUTTON_STATE_PRESSED);
        button(in, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (strcmp(line, "down") == 0) {
        button(in, WL_POINTER_BUTTON_STATE_PRESSED);
    } else if (strcmp(line, "up") == 0) {
        button(in, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (strncmp(line, "key ", 4) == 0) {
        keys(in, line + 4);
    } else {
        fprintf(stderr, "westoninput: not understood: %s\n", line);
    }
}

static int readable(int fd, uint32_t mask, void* data)
{
    (void)mask;
    struct input* in = data;
    for (;;) {
        const ssize_t got = read(fd, in->line + in->used, sizeof in->line - 1 - in->used);
        if (got <= 0) break;
        in->used += (size_t)got;
        char* newline;
        while ((newline = memchr(in->line, '\n', in->used)) != NULL) {
            *newline = '\0';
            command(in, in->line);
            const size_t rest = in->used - (size_t)(newline + 1 - in->line);
            memmove(in->line, newline + 1, rest);
            in->used = rest;
        }
        if (in->used == sizeof in->line - 1) in->used = 0; // a line too long: dropped
    }
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[])
{
    (void)argc;
    (void)argv;
    const char* path = getenv("OC_WESTON_INPUT");
    if (!path) {
        fprintf(stderr, "westoninput: OC_WESTON_INPUT names no FIFO\n");
        return -1;
    }
    struct input* in = calloc(1, sizeof *in);
    if (!in) return -1;
    // Read and write, so that the FIFO never reads as ended between writers.
    in->fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (in->fd < 0) {
        fprintf(stderr, "westoninput: %s: %s\n", path, strerror(errno));
        free(in);
        return -1;
    }
    weston_seat_init(&in->seat, compositor, "e2e");
    weston_seat_init_pointer(&in->seat);
    weston_seat_init_keyboard(&in->seat, NULL);
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), in->fd,
                         WL_EVENT_READABLE, readable, in);
    return 0;
}
