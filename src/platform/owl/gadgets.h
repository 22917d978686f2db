// gadgets.h — gadget windows: a row (or column) of gadgets such as buttons,
// texts, pictures and separators. The control bar is a gadget window of tool
// buttons; the status bar one of texts and pictures after its hint area.
#pragma once
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/owl/window.h"

class QBoxLayout;
class QLabel;
class QToolButton;

namespace vek {

class TGadgetWindow;

enum class TBorderStyle { None, Recessed, Raised };

class TGadget {
public:
    explicit TGadget(int id = 0, TBorderStyle border = TBorderStyle::None);
    virtual ~TGadget();
    TGadget(const TGadget&) = delete;
    TGadget& operator=(const TGadget&) = delete;

    int GetId() const { return id_; }
    TGadgetWindow* GetGadgetWindow() const { return window_; }
    TBorderStyle GetBorderStyle() const { return border_; }
    void SetBorderStyle(TBorderStyle border);
    // The gadget's widget, made on first use.
    QWidget* GetWidget();

protected:
    virtual QWidget* CreateWidget() = 0;
    virtual void ApplyBorder();
    QWidget* Widget() const { return widget_.data(); }

private:
    friend class TGadgetWindow;
    int id_;
    TBorderStyle border_;
    TGadgetWindow* window_ = nullptr;
    QPointer<QWidget> widget_;
};

class TSeparatorGadget : public TGadget {
public:
    explicit TSeparatorGadget(int size = 6) : size_(size) {}

protected:
    QWidget* CreateWidget() override;

private:
    int size_;
};

class TTextGadget : public TGadget {
public:
    enum class TAlign { Left, Center, Right };
    TTextGadget(int id = 0, TBorderStyle border = TBorderStyle::Recessed,
                TAlign align = TAlign::Left, int numChars = 10, std::string text = {});
    // The gadget widens to a text longer than its width of characters, and narrows back.
    void SetText(const std::string& text);
    const std::string& GetText() const { return text_; }
    int GetNumChars() const { return numChars_; }

protected:
    QWidget* CreateWidget() override;
    void ApplyBorder() override;
    void FitWidth(QLabel* label) const;

private:
    TAlign align_;
    int numChars_;
    std::string text_;
};

class TBitmapGadget : public TGadget {
public:
    TBitmapGadget(uint32 bitmapId, int id = 0, TBorderStyle border = TBorderStyle::None);
    uint32 GetBitmapId() const { return bitmapId_; }

protected:
    QWidget* CreateWidget() override;

private:
    uint32 bitmapId_;
};

class TButtonGadget : public TGadget {
public:
    enum class TType { Command, Exclusive, NonExclusive };
    enum class TState { Up, Down, Indeterminate };
    TButtonGadget(uint32 bitmapId, uint32 command, TType type = TType::Command,
                  bool enabled = false, TState state = TState::Up);

    uint32 GetCommand() const { return command_; }
    TType GetType() const { return type_; }
    // A button that shows a caption ("&Close") in place of its bitmap; set before it is shown.
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    const std::string& GetCaption() const { return caption_; }
    void SetButtonState(TState state);
    TState GetButtonState() const { return state_; }
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return enabled_; }
    // A press by the user: latches as its type says, then sends the command.
    void Click();

protected:
    QWidget* CreateWidget() override;

private:
    void Refresh();
    uint32 bitmapId_;
    std::string caption_;
    uint32 command_;
    TType type_;
    bool enabled_;
    TState state_;
};

class TGadgetWindow : public TWindow {
public:
    enum class TTileDirection { Horizontal, Vertical };
    enum class TPlacement { Before, After };
    TGadgetWindow(TWindow* parent, TTileDirection direction, int fontPoints = 10);
    ~TGadgetWindow() override;

    // Inserts before or after the sibling (none: at the start or the end).
    void Insert(TGadget& gadget, TPlacement placement = TPlacement::After,
                TGadget* sibling = nullptr);
    // Takes the gadget out; the caller keeps it.
    TGadget* Remove(TGadget& gadget);
    const std::vector<TGadget*>& Gadgets() const { return gadgets_; }
    bool Contains(const TGadget& gadget) const;

    void SetDirection(TTileDirection direction);
    TTileDirection GetDirection() const { return direction_; }
    void LayoutSession();

    // Hints in the frame's status bar while the mouse is over a button.
    void SetHintOnEntry(bool on) { hintOnEntry_ = on; }
    bool GetHintOnEntry() const { return hintOnEntry_; }
    // Asks the command route for every button's enabled and pressed state.
    void CommandEnable();
    // Carries out a button's command. A gadget window inside a window of its own (not the main
    // window: a preview frame, say) serves that window: its commands go to the windows it lies
    // in; the others travel the application's command route.
    bool SendCommand(uint32 id);
    void AskCommandEnable(TCommandEnabler& ce);
    // The width of a character of the gadget font, for text gadgets.
    int AverageCharWidth() const;
    QFont GadgetFont() const;

    // Exclusive buttons of the window form one group: one down at most.
    void ExclusiveButtonPressed(TButtonGadget& pressed);
    void ButtonHovered(TButtonGadget* button);  // null: the mouse left

protected:
    QWidget* CreateHandle(QWidget* parentWidget) override;
    // Widgets of the derived window before the gadgets, and how many they are.
    virtual void AddLeadingWidgets(QBoxLayout* /*layout*/) {}
    virtual int FirstGadgetSlot() const { return 0; }
    void SetTrailingStretch(bool on) { trailingStretch_ = on; }

private:
    TTileDirection direction_;
    bool trailingStretch_ = true;
    int fontPoints_;
    std::vector<TGadget*> gadgets_;
    QBoxLayout* layout_ = nullptr;
    bool hintOnEntry_ = false;
};

class TControlBar : public TGadgetWindow {
public:
    explicit TControlBar(TWindow* parent, TTileDirection direction = TTileDirection::Horizontal,
                         int fontPoints = 10);
};

// A gadget window with the hint area at its start.
class TStatusBar : public TGadgetWindow {
public:
    TStatusBar(TWindow* parent, TBorderStyle border = TBorderStyle::Recessed, int fontPoints = 10);
    void SetHintText(const std::string& text);
    std::string GetHintText() const;
    TBorderStyle GetDefaultBorder() const { return border_; }

protected:
    void AddLeadingWidgets(QBoxLayout* layout) override;
    int FirstGadgetSlot() const override { return 1; }

private:
    TBorderStyle border_;
    QPointer<QLabel> hint_;
    std::string hintText_;
};

}  // namespace vek
