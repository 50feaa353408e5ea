// An amount box read by its leading number: "1,000" would be 1.
void Window::save() { const Money m = Money::fromText(amount_->text()); QLineEdit* unused = nullptr; }
