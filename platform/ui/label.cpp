// label.cpp: label text writes, reported to the UI system's hook when the engine has one.
#include "platform/ui/label.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace hs {

void Label::SetText(std::string_view text) {
  text_.assign(text);
  if (UISystem* ui = engine().GetSystem<UISystem>(); ui && ui->onLabelText) ui->onLabelText(*this, text_);
}

}  // namespace hs
