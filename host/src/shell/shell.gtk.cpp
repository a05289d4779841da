// The window shell on WebKitGTK 4.1 (GTK 3: GTK 4 can neither place a window nor report a work area).
#include "shell.h"

#include "app_identity.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

namespace orvik {

namespace {

// Deleter that drops the one reference a GObjectPtr owns. Pair it only with calls that return a
// new reference, as the constructors and finish calls below do.
struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeText {
  void operator()(char *text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFreeText>;

// Defines window.orvikHost.invoke(command, args) for the console. The page side turns the
// arguments into text itself: a value that cannot be cloned would leave the promise pending.
constexpr const char *bridge_script = R"js(
(() => {
  const post = (text) => window.webkit.messageHandlers.orvik.postMessage(text);
  const invoke = (command, args) => {
    let text;
    try {
      text = JSON.stringify({ command, args: args === undefined ? {} : args });
    } catch {
      return Promise.reject(new Error('The desktop app could not read that command.'));
    }
    return post(text);
  };
  Object.defineProperty(window, 'orvikHost', { value: Object.freeze({ invoke }), enumerable: false });
})();
)js";

// Lets window fitting measure and move the GTK window. GTK 3 works in logical pixels, so sizes
// going out are multiplied by the integer scale factor. For example, a 1280 by 720 work area at
// scale 2 is reported as 2560 by 1440.
class GtkFittableWindow final : public FittableWindow {
public:
  explicit GtkFittableWindow(GtkWindow *window) : window_(window) {}

  // Empty until the window is realized, because there is no native window to ask about a monitor
  // before then.
  std::optional<Monitor> monitor() override {
    GdkMonitor *monitor = current_monitor();
    if (monitor == nullptr) return std::nullopt;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    // GTK 3 reports the work area in logical pixels; fitting works from physical ones.
    return Monitor{{static_cast<double>(area.width) * scale, static_cast<double>(area.height) * scale},
                   static_cast<double>(scale)};
  }

  std::optional<Size> inner_size_physical() override {
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    if (width <= 0 || height <= 0) return std::nullopt;
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
    return Size{static_cast<double>(width) * scale, static_cast<double>(height) * scale};
  }

  // Takes logical pixels, truncated to whole ones, and keeps them for center_in_work_area. This
  // always reports success.
  bool set_inner_size(Size logical) override {
    width_ = static_cast<int>(logical.width);
    height_ = static_cast<int>(logical.height);
    gtk_window_resize(window_, width_, height_);
    return true;
  }

  // Centres the size last passed to set_inner_size in the monitor's work area, in logical pixels.
  // A work area at x 0 that is 1920 wide, with a 1200 wide window, puts the left edge at 0 + (1920
  // - 1200) / 2 = 360.
  void center_in_work_area() override {
    GdkMonitor *monitor = current_monitor();
    if (monitor == nullptr) return;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    gtk_window_move(window_, area.x + (area.width - width_) / 2, area.y + (area.height - height_) / 2);
  }

private:
  // Null before the window is realized; otherwise it is the monitor GDK associates with the native
  // window.
  GdkMonitor *current_monitor() {
    GdkWindow *native = gtk_widget_get_window(GTK_WIDGET(window_));
    if (native == nullptr) return nullptr;
    return gdk_display_get_monitor_at_window(gdk_window_get_display(native), native);
  }

  GtkWindow *window_;
  int width_ = 0;
  int height_ = 0;
};

// Keeps a page message's reply object alive until the host answers it, perhaps much later.
class PendingReply {
public:
  // Takes its own references to the reply and its JavaScript context, so both survive the signal
  // handler's return. Copying is deleted so each reference is released exactly once; sharing goes
  // through shared_ptr instead.
  PendingReply(WebKitScriptMessageReply *reply, JSCContext *context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  PendingReply(const PendingReply &) = delete;
  PendingReply &operator=(const PendingReply &) = delete;
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }

  // A failure rejects the page's promise with the text as its message. A success parses the text
  // as JSON in the page's context, so "null" resolves to null and {"a":1} to an object. If no
  // value comes back, null is sent instead.
  void answer(const CommandResult &result) {
    if (!result.ok) {
      webkit_script_message_reply_return_error_message(reply_, result.text.c_str());
      return;
    }
    GObjectPtr<JSCValue> value(jsc_value_new_from_json(context_, result.text.c_str()));
    if (!value) value.reset(jsc_value_new_null(context_));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

private:
  WebKitScriptMessageReply *reply_;
  JSCContext *context_;
};

// Owns one window holding one web view. build hands `this` to the scheme handler and to the
// message, load and destroy signals, so the shell must outlive the web context and the window it
// owns.
class GtkShell final : public Shell {
public:
  ~GtkShell() override {
    if (window_ != nullptr) gtk_widget_destroy(window_);
  }

  // files_ keeps only a view of config.files, so the caller's files must outlive the shell. The
  // scheme handler and the script handler are set on the context and the content manager before
  // the view is made from them. The start page begins loading before the window is shown.
  std::optional<std::string> build(const ShellConfig &config) override {
    if (!gtk_init_check(nullptr, nullptr)) return "no display is available for the window";
    files_ = config.files;
    policy_ = config.content_security_policy;
    on_message_ = config.on_message;

    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);

    const std::string folder(config.data_folder_name);
    // Web storage goes in folders named by data_folder_name under the user's data and cache
    // directories.
    GText data_folder(g_build_filename(g_get_user_data_dir(), folder.c_str(), nullptr));
    GText cache_folder(g_build_filename(g_get_user_cache_dir(), folder.c_str(), nullptr));
    GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
        "base-data-directory", data_folder.get(), "base-cache-directory", cache_folder.get(), nullptr));
    context_.reset(webkit_web_context_new_with_website_data_manager(data.get()));
    if (!context_) return "the web view could not be created";
    webkit_web_context_set_sandbox_enabled(context_.get(), TRUE);

    const std::string scheme(console_scheme);
    webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(), &GtkShell::serve, this, nullptr);
    WebKitSecurityManager *security = webkit_web_context_get_security_manager(context_.get());
    // Marking the scheme secure and CORS-enabled lets console pages count as a secure origin and
    // lets fetch requests to the scheme pass CORS checks.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    content_.reset(webkit_user_content_manager_new());
    // The handler name must match window.webkit.messageHandlers.orvik in bridge_script and the
    // signal detail on the next line.
    webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(), "orvik", nullptr);
    g_signal_connect(content_.get(), "script-message-with-reply-received::orvik", G_CALLBACK(&GtkShell::message), this);
    const std::string console_pages = std::string(console_origin) + "/*";
    // A null-terminated allow list, so the bridge is injected only into the top frame of pages
    // under the console origin, before their own scripts run.
    const char *allowed[] = {console_pages.c_str(), nullptr};
    WebKitUserScript *script = webkit_user_script_new(bridge_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(content_.get(), script);
    webkit_user_script_unref(script);

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                         content_.get(), nullptr));
    g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkShell::load_changed), this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow *window = GTK_WINDOW(window_);
    const std::string title(config.title);
    gtk_window_set_title(window, title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(config.size.width), static_cast<int>(config.size.height));
    GdkGeometry minimum{};
    minimum.min_width = static_cast<int>(config.minimum.width);
    minimum.min_height = static_cast<int>(config.minimum.height);
    gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    // GTK centres the first placement; fitting may later resize and move the window again.
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    set_icon(window);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkShell::destroyed), this);

    const std::string start = std::string(console_origin) + "/";
    webkit_web_view_load_uri(view_, start.c_str());
    gtk_widget_show_all(window_);
    gtk_window_present(window);
    // Created last, so main_window() returns null whenever build stopped earlier.
    fittable_ = std::make_unique<GtkFittableWindow>(window);
    return std::nullopt;
  }

  FittableWindow *main_window() override { return fittable_.get(); }

  std::optional<std::string> run() override {
    // window_ is null both when build did not create the window and when the window was destroyed
    // before the loop started.
    if (window_ == nullptr) return "the window was not created";
    gtk_main();
    return std::nullopt;
  }

  void post_to_ui(Job job) override {
    // The job moves to the heap, and the destroy notify deletes it whether or not it ran. A null
    // context means the default main context: GLib runs the job at once when the caller's thread
    // owns that context and otherwise queues it.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<Job *>(data))();
          return G_SOURCE_REMOVE;
        },
        std::make_unique<Job>(std::move(job)).release(), [](gpointer data) { delete static_cast<Job *>(data); });
  }

  void on_page_loaded(Job job) override { loaded_.push_back(std::move(job)); }

  void evaluate(std::string_view async_function_body, std::function<void(CommandResult)> done) override {
    const std::string body(async_function_body);
    // The heap copy of done is taken back by the callback through unique_ptr, so it is freed on
    // both the error and the success path.
    webkit_web_view_call_async_javascript_function(
        view_, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject *source, GAsyncResult *result, gpointer data) {
          std::unique_ptr<std::function<void(CommandResult)>> finish(
              static_cast<std::function<void(CommandResult)> *>(data));
          GError *error = nullptr;
          GObjectPtr<JSCValue> value(
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error));
          if (error != nullptr) {
            const CommandResult failed = CommandResult::error(error->message);
            g_error_free(error);
            (*finish)(failed);
            return;
          }
          // The result is handed on as JSON text, so `return 2` gives "2". When no value or no
          // JSON text comes back, "null" is sent.
          GText json(value ? jsc_value_to_json(value.get(), 0) : nullptr);
          (*finish)(CommandResult::value(json ? json.get() : "null"));
        },
        std::make_unique<std::function<void(CommandResult)>>(std::move(done)).release());
  }

  void close() override {
    if (window_ != nullptr) gtk_widget_destroy(window_);
  }

private:
  // Serves an embedded file for a request on the console scheme. Only addresses that start with
  // the console origin directly followed by '/' are looked up, so an origin with more characters
  // after it is refused. A missing file, or one that fails to decompress, is answered with a
  // not-found error.
  static void serve(WebKitURISchemeRequest *request, gpointer self_pointer) {
    auto *self = static_cast<GtkShell *>(self_pointer);
    const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    const EmbeddedFile *file = nullptr;
    if (uri.starts_with(console_origin) && uri.substr(console_origin.size()).starts_with('/')) {
      file = resolve_request_path(self->files_, webkit_uri_scheme_request_get_path(request));
    }
    auto bytes = file != nullptr ? decompress(*file) : std::nullopt;
    if (!bytes) {
      GError *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }

    // The size and the data pointer are read before ownership of the decompressed text moves to
    // the GBytes, whose free function deletes it once the stream lets go.
    const gsize size = bytes->size();
    auto owned = std::make_unique<std::string>(std::move(*bytes));
    const char *data = owned->data();
    GBytes *body = g_bytes_new_with_free_func(
        data, size, [](gpointer text) { delete static_cast<std::string *>(text); }, owned.release());
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
    g_bytes_unref(body);

    const std::string type(content_type_for(file->path));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // Without Content-Type among the headers too, fetch() reports none.
    SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    if (is_html(file->path)) soup_message_headers_append(headers, "Content-Security-Policy", self->policy_.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
  }

  // Turns a page message into a call of on_message_. A message that is not a string is passed on
  // as empty text, and a view with no address gives an empty page address. Returning TRUE means
  // the answer comes later through the reply object, which the shared PendingReply keeps alive
  // however many copies of the callback exist.
  static gboolean message(WebKitUserContentManager *, JSCValue *value, WebKitScriptMessageReply *reply,
                          gpointer self_pointer) {
    auto *self = static_cast<GtkShell *>(self_pointer);
    GText text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
    const char *page = webkit_web_view_get_uri(self->view_);
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
    self->on_message_(text ? text.get() : "", page != nullptr ? page : "",
                      [pending](const CommandResult &result) { pending->answer(result); });
    return TRUE;
  }

  // Runs the jobs queued by on_page_loaded once a load finishes. The queue is moved out and
  // cleared first, so a job that queues another leaves it for the next finished load instead of
  // growing the vector being walked.
  static void load_changed(WebKitWebView *, WebKitLoadEvent event, gpointer self_pointer) {
    auto *self = static_cast<GtkShell *>(self_pointer);
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto jobs = std::move(self->loaded_);
    self->loaded_.clear();
    for (auto &job : jobs)
      job();
  }

  // The view goes with the window, so both pointers are cleared for the destructor, run and close
  // to see. The loop is quit only if it is running, since a window closed before run has no loop
  // to stop.
  static void destroyed(GtkWidget *, gpointer self_pointer) {
    auto *self = static_cast<GtkShell *>(self_pointer);
    self->window_ = nullptr;
    self->view_ = nullptr;
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  // The console's own icon doubles as the window's.
  void set_icon(GtkWindow *window) {
    // resolve_request_path can return a file with another path, which is not taken as the icon.
    const EmbeddedFile *file = resolve_request_path(files_, "/icons/icon-192.png");
    if (file == nullptr || file->path != "/icons/icon-192.png") return;
    const auto bytes = decompress(*file);
    if (!bytes) return;
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar *>(bytes->data()), bytes->size(), nullptr);
    // The icon is set only if both writing to the loader and closing it succeed.
    const bool read = gdk_pixbuf_loader_close(loader.get(), nullptr) && written;
    if (GdkPixbuf *icon = read ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr)
      gtk_window_set_icon(window, icon);
  }

  std::span<const EmbeddedFile> files_;
  std::string policy_;
  MessageHandler on_message_;
  std::vector<Job> loaded_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitUserContentManager> content_;
  // Raw pointers to GTK-owned widgets, nulled by destroyed once the window is gone.
  GtkWidget *window_ = nullptr;
  WebKitWebView *view_ = nullptr;
  std::unique_ptr<GtkFittableWindow> fittable_;
};

} // namespace

std::unique_ptr<Shell> make_platform_shell() { return std::make_unique<GtkShell>(); }

} // namespace orvik
