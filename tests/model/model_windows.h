// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/window_slots.h"
#include "controls/windows.h"
#include "model/model_controls.h"
#include "model/model_fs.h"
#include "model/model_services.h"

namespace corvane::model {

// What the registry needs of every model window; the user's close box calls it.
// The drives of the model's drive list: c: over the system's root, then one of
// every kind the tests pick (the model's drive types say which is which).
paths::DriveMap ModelDrives();

struct ModelWindow {
  virtual ~ModelWindow() = default;
  std::function<void()> closedFromOutside;
};

struct ModelSplash : ModelWindow {
  SplashControls controls;
};

// frmMain's controls as its design lays them out at load.
struct ModelMain : ModelWindow {
  // The lists start where fs's process stands; the drive list shows startDrive, one
  // of ModelDrives(), as if the process stood in its root.
  ModelMain(const ModelFs& fs, const std::string& startDrive);

  ModelDriveList drvList;
  ModelFolderList Dir1;
  ModelFileList lstdata;
  ModelFileList filData;
  ModelListBox List1{false};
  ModelCheckBox Check1;
  ModelLabel lblExt{"*.*"};
  ModelLabel lblMove{"Move"};
  ModelLabel Label2{"Multi File Selection"};
  ModelButton cmdAdd;
  ModelButton cmdCreate;
  ModelButton KewlButtons1;
  ModelButton KewlButtons2;
  ModelButton KewlButtons3{false};
  ModelButton KewlButtons4{false};
  ModelButton KewlButtons5{false};
  ModelButton KewlButtons6{false};
  ModelButton KewlButtons7;
  ModelCommonDialog Com1;
  ModelWindowPosition Window;

  MainControls controls{
      .drvList = drvList,
      .Dir1 = Dir1,
      .lstdata = lstdata,
      .filData = filData,
      .List1 = List1,
      .Check1 = Check1,
      .lblExt = lblExt,
      .lblMove = lblMove,
      .Label2 = Label2,
      .cmdAdd = cmdAdd,
      .cmdCreate = cmdCreate,
      .KewlButtons1 = KewlButtons1,
      .KewlButtons2 = KewlButtons2,
      .KewlButtons3 = KewlButtons3,
      .KewlButtons4 = KewlButtons4,
      .KewlButtons5 = KewlButtons5,
      .KewlButtons6 = KewlButtons6,
      .KewlButtons7 = KewlButtons7,
      .Com1 = Com1,
      .Window = Window,
  };
};

struct ModelExt : ModelWindow {
  ModelLabel Label1{"Choose Extention:"};
  ModelTextBox txtExtExt;
  ModelButton KewlButtons1;
  ModelButton KewlButtons2;
  ModelLabel Label2{"Tip: Type ONLY the extension like \"txt\" without quotes"};
  ExtControls controls{.Label1 = Label1,
                       .txtExtExt = txtExtExt,
                       .KewlButtons1 = KewlButtons1,
                       .KewlButtons2 = KewlButtons2,
                       .Label2 = Label2};
};

struct ModelHelp : ModelWindow {
  ModelTextBox Text1{true};
  HelpControls controls{.Text1 = Text1};
};

// The windows service over model windows, on the registry every toolkit uses: it
// records every window's state, and defers deleting a destroyed window, as a toolkit
// does, so a handler may destroy its own window.
class ModelWindows : public WindowSlots<ModelWindow> {
 public:
  explicit ModelWindows(const ModelFs& fs, std::string startDrive = "c: [/]");

  SplashControls& CreateSplash() override;
  MainControls& CreateMain() override;
  ExtControls& CreateExt() override;
  HelpControls& CreateHelp() override;
  // A short stand-in: the real text is the toolkit's resource.
  std::string HelpText() const override { return "Corvane\r\n"; }
  void Minimize(WindowName name) override;
  void End() override { EndAll(); }

  struct State {
    bool created = false;
    bool shown = false;
    bool minimized = false;
    int creations = 0;
    int fronts = 0;  // shows while already shown: brought to the front
  };
  const State& state(WindowName name) { return states_[name]; }

  // What a user does from outside the program's handlers.
  void PressSplash(int button = 1);
  // Enter or Space on the splash, or a screen reader's "press": its Press event.
  void PressSplashByKey();
  // The window's close box: the window goes and Closed is raised, as a toolkit does.
  void CloseBox(WindowName name);
  void Restore(WindowName name) { states_[name].minimized = false; }

  ModelMain* main() { return static_cast<ModelMain*>(window(WindowName::frmMain)); }
  ModelExt* ext() { return static_cast<ModelExt*>(window(WindowName::frmExt)); }
  ModelHelp* help() { return static_cast<ModelHelp*>(window(WindowName::Form1)); }

  // Windows shown, in the order Show was called; and what Show found at that time.
  std::vector<WindowName> shows;
  // Snapshot taken when frmMain is first shown: Dir1's path then.
  std::string mainPathWhenShown;
  // Failures that escaped a Closed handler, dropped at the event entry.
  ModelDiagnostics entryLog;

 private:
  void ShowOnScreen(WindowName name, ModelWindow& window) override;
  void HideFromScreen(WindowName name, ModelWindow& window) override;
  void DeleteLater(WindowName name, std::unique_ptr<ModelWindow> window) override;

  // Create, counting the windows made.
  template <class Make>
  auto& CreateCounted(WindowName name, Make&& make) {
    return Create(name, [&] {
      State& made = states_[name];
      made.created = true;
      ++made.creations;
      return make();
    });
  }

  const ModelFs& fs_;
  std::string startDrive_;
  std::map<WindowName, State> states_;
  // Destroyed windows stay allocated until the model goes, so a test can still press
  // a button of one, as a user can click a window the toolkit has not deleted yet.
  std::vector<std::unique_ptr<ModelWindow>> graveyard_;
};

}  // namespace corvane::model
