// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/windows.h"
#include "model/model_controls.h"
#include "model/model_fs.h"
#include "model/model_services.h"

namespace corvane::model {

// frmMain's controls as its design lays them out at load.
struct ModelMain {
  ModelMain(const ModelFs& fs, const std::string& startFolder, const std::string& startDrive);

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

struct ModelExt {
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

struct ModelHelp {
  ModelHelp() { Text1.setText("Corvane\r\n"); }
  ModelTextBox Text1;
  HelpControls controls{.Text1 = Text1};
};

// The windows service over model windows: records every window's state, and defers
// discarding a destroyed window, as a toolkit does, so a handler may destroy its own
// window.
class ModelWindows : public Windows {
 public:
  ModelWindows(const ModelFs& fs, std::string startFolder = "C:\\",
               std::string startDrive = "c: [/]");

  SplashControls& CreateSplash() override;
  MainControls& CreateMain() override;
  ExtControls& CreateExt() override;
  HelpControls& CreateHelp() override;
  void Show(WindowName name) override;
  void Hide(WindowName name) override;
  void Destroy(WindowName name) override;
  void Minimize(WindowName name) override;
  void End() override { ended = true; }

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
  void CloseBox(WindowName name);
  void Restore(WindowName name) { states_[name].minimized = false; }

  ModelMain* main() { return main_.get(); }
  ModelExt* ext() { return ext_.get(); }
  ModelHelp* help() { return help_.get(); }

  // Windows shown, in the order Show was called; and what Show found at that time.
  std::vector<WindowName> shows;
  // Snapshot taken when frmMain is first shown: Dir1's path then.
  std::string mainPathWhenShown;
  bool ended = false;

 private:
  template <class T>
  void Retire(std::unique_ptr<T>& window) {
    if (window)
      graveyard_.push_back(
          std::shared_ptr<void>(window.release(), [](void* p) { delete static_cast<T*>(p); }));
  }

  const ModelFs& fs_;
  std::string startFolder_;
  std::string startDrive_;
  std::unique_ptr<SplashControls> splash_;
  std::unique_ptr<ModelMain> main_;
  std::unique_ptr<ModelExt> ext_;
  std::unique_ptr<ModelHelp> help_;
  std::map<WindowName, State> states_;
  std::vector<std::shared_ptr<void>> graveyard_;
};

}  // namespace corvane::model
