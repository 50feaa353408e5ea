// A font's description is no error's words; a refusal is told by its kind.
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
}
