// A font's description is no error's words; a refusal is told by its kind;
// names that only begin like the platform's steps, and a comment, are none.
void Window::save()
{
    try {
        service_.save();
    } catch (const AmountNeeded& e) {
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, u"提醒"_s)).show(e);
        amount_->setFocus();
    } catch (const platform::AppError& e) {
        errors_.show(e);
    }
    label_->setText(font_.description());
    hint_->setText(errorTextBox_->text() + lastWhat_.what());   // showError(...) is the platform's
}

// A catch that does nothing says why; a box outside a catch is the window's
// own business.
void Window::load()
{
    try {
        service_.load();
    } catch (const platform::AppError&) {
        // Nothing to show yet: the list is read again below.
    }
    try {
        service_.refresh();
    } catch (const platform::AppError&) { // the next refresh tries again
    }
    s_.messages().info(this, u"已保存"_s);
}

// A handler's one line through the report; a catch that also puts the window
// right, and a refusal caught alone, which run would widen to every failure.
void Window::refresh()
{
    errors_.run([&] { service_.refresh(); });
    try {
        grid_->hide();
        fill();
    } catch (const platform::AppError& e) {
        grid_->show();
        errors_.show(e);
    }
    try {
        amount_ = typedAmount(box_->text());
    } catch (const platform::RuleError& e) {
        errors_.show(e);
        return;
    }
}

// A catch on lines of its own says why within its braces; a box kept in a
// name and shown outside a catch is the window's own business.
void Window::print(platform::MessageService& box)
{
    try {
        service_.print();
    } catch (const platform::AppError&)
    {
        // Nothing printed: the printer's own box has said so.
    }
    box.plain(this, u"打印完成"_s);
}

// Catches on lines of their own: one beside another of its try is passed over.
void Window::check()
{
    try {
        service_.check();
    }
    catch (const platform::RuleError& e)
    {
        amount_->setFocus();
        errors_.show(e);
    }
    catch (const platform::AppError& e)
    {
        errors_.show(e);
    }
}

// Two catches that show the error and return apart: each tells the caller
// something of its own.
Outcome Window::copy()
{
    try {
        service_.copy();
    } catch (const platform::RuleError& e) {
        errors_.show(e);
        return Outcome::NotCopied;
    } catch (const platform::AppError& e) {
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, u"提醒"_s)).show(e);
        return Outcome::Failed;
    }
    return Outcome::Copied;
}
