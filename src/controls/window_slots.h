// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "controls/diagnostics.h"
#include "controls/event_entry.h"
#include "controls/windows.h"

namespace corvane {

// The part of a windows service that does not depend on what draws the windows: one
// slot a window name, a second Create returning the window the first made, a
// destroyed window forgotten at once and deleted later, and a close from outside
// reported as Closed through the event entry. Each toolkit (and the test model)
// derives from it over its own top-level window class and gives the hooks only it
// can: making a window (the callable handed to Create), showing one, hiding one and
// deleting one once control is back in its event loop. Minimize and End stay the
// toolkit's.
//
// Window has `std::function<void()> closedFromOutside`, which the toolkit calls when
// the user closed the window from outside the program; the slots set it.
template <class Window>
class WindowSlots : public Windows {
 public:
  WindowSlots(const WindowSlots&) = delete;
  WindowSlots& operator=(const WindowSlots&) = delete;

  // Not once the program ended: End hid every window for good.
  void Show(WindowName name) final {
    Window* shown = window(name);
    if (shown && !ended_) ShowOnScreen(name, *shown);
  }
  void Hide(WindowName name) final {
    if (Window* hidden = window(name)) HideFromScreen(name, *hidden);
  }
  void Destroy(WindowName name) final { Discard(name); }

  // The window of a name while it exists, else null.
  Window* window(WindowName name) const { return slots_[Slot(name)].get(); }
  bool ended() const { return ended_; }

 protected:
  // Closed is raised through the event entry, which logs to log what no handler
  // caught; log outlives the registry.
  explicit WindowSlots(Diagnostics& log) : log_(log) {}

  // Windows the program still holds go when the service goes, owned ones (the
  // dialog, the help) before the main window that owns them. A derived class whose
  // windows need its members must empty the slots itself, with DeleteAll.
  ~WindowSlots() override { DeleteAll(); }

  // The window of a name, made by make() (a std::unique_ptr to a class derived from
  // Window) when the name has none; the one already there otherwise, unchanged.
  template <class Make>
  auto& Create(WindowName name, Make&& make) {
    using Made = typename std::invoke_result_t<Make>::element_type;
    static_assert(std::is_base_of_v<Window, Made>, "make() must make a Window");
    if (!window(name)) Adopt(name, std::forward<Make>(make)());
    return static_cast<Made&>(*window(name));
  }

  // The start of End: no window shows again, and every window is hidden now.
  void EndAll() {
    ended_ = true;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
      if (slots_[slot]) HideFromScreen(static_cast<WindowName>(slot), *slots_[slot]);
    }
  }

  void DeleteAll() {
    for (std::size_t slot = slots_.size(); slot-- > 0;) slots_[slot].reset();
  }

  // The toolkit's hooks. ShowOnScreen shows the window modeless, or brings it to the
  // front when it is shown already; HideFromScreen hides it and keeps it.
  virtual void ShowOnScreen(WindowName name, Window& window) = 0;
  virtual void HideFromScreen(WindowName name, Window& window) = 0;
  // Takes a window the program no longer reaches (already hidden) and deletes it once
  // control is back in the event loop: a window may be destroyed from one of its own
  // handlers, which are still running.
  virtual void DeleteLater(WindowName name, std::unique_ptr<Window> window) = 0;

 private:
  static std::size_t Slot(WindowName name) { return static_cast<std::size_t>(name); }

  void Adopt(WindowName name, std::unique_ptr<Window> made) {
    made->closedFromOutside = [this, name] {
      // Discard drops this very function: only locals from here on.
      WindowSlots& self = *this;
      const WindowName closed = name;
      self.Discard(closed);
      if (self.Closed) AtEventEntry(self.log_, [&] { self.Closed(closed); });
    };
    slots_[Slot(name)] = std::move(made);
  }

  // Forgets the window and hands it to the toolkit to delete later; from now on it is
  // no longer reached by its name and reports no close.
  void Discard(WindowName name) {
    std::unique_ptr<Window> gone = std::move(slots_[Slot(name)]);
    if (!gone) return;
    gone->closedFromOutside = nullptr;
    HideFromScreen(name, *gone);
    DeleteLater(name, std::move(gone));
  }

  Diagnostics& log_;
  std::array<std::unique_ptr<Window>, kWindowCount> slots_;
  bool ended_ = false;
};

}  // namespace corvane
