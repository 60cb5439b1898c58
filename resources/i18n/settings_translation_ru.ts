<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ (saved)</source>
      <translation>%@ (сохранённая)</translation>
    </message>
    <message>
      <source>%@ GB</source>
      <translation>%@ ГБ</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ МБ</translation>
    </message>
    <message>
      <source>%@ downloaded</source>
      <translation>Загружено %@</translation>
    </message>
    <message>
      <source>%@ of %@ downloaded</source>
      <translation>Загружено %@ из %@</translation>
    </message>
    <message>
      <source>%@ remaining</source>
      <translation>Осталось %@</translation>
    </message>
    <message>
      <source>AI Provider</source>
      <translation>ИИ-провайдер</translation>
    </message>
    <message>
      <source>API Key</source>
      <translation>API-ключ</translation>
    </message>
    <message>
      <source>API Key status</source>
      <translation>Состояние API-ключа</translation>
    </message>
    <message>
      <source>API key set: %@</source>
      <translation>API-ключ задан: %@</translation>
    </message>
    <message>
      <source>API key works, but it could not be saved to Keychain. Try saving the key again.</source>
      <translation>API-ключ работает, но его не удалось сохранить в связке ключей. Попробуйте сохранить ключ ещё раз.</translation>
    </message>
    <message>
      <source>About %@ remaining</source>
      <translation>Осталось около %@</translation>
    </message>
    <message>
      <source>Add Key…</source>
      <translation>Добавить ключ…</translation>
    </message>
    <message>
      <source>An API key is stored, but no keychain service is running.</source>
      <translation>API-ключ сохранён, но служба связки ключей не запущена.</translation>
    </message>
    <message>
      <source>An API key is stored, but the keychain is locked.</source>
      <translation>API-ключ сохранён, но связка ключей заблокирована.</translation>
    </message>
    <message>
      <source>Balanced Offline</source>
      <translation>Сбалансированный офлайн</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Отмена</translation>
    </message>
    <message>
      <source>Current translation prompt</source>
      <translation>Текущий промпт перевода</translation>
    </message>
    <message>
      <source>Custom model ID</source>
      <translation>Свой ID модели</translation>
    </message>
    <message>
      <source>Custom prompt</source>
      <translation>Свой промпт</translation>
    </message>
    <message>
      <source>DeepL uses its own translation engine. The custom prompt is not sent.</source>
      <translation>DeepL использует собственный движок перевода. Свой промпт не отправляется.</translation>
    </message>
    <message>
      <source>Delete Offline Engine</source>
      <translation>Удалить офлайн-движок</translation>
    </message>
    <message>
      <source>Edit Key…</source>
      <translation>Изменить ключ…</translation>
    </message>
    <message>
      <source>Edit prompt…</source>
      <translation>Изменить промпт…</translation>
    </message>
    <message>
      <source>Elapsed: %@</source>
      <translation>Прошло: %@</translation>
    </message>
    <message>
      <source>Fast Offline</source>
      <translation>Быстрый офлайн</translation>
    </message>
    <message>
      <source>Global translation prompt</source>
      <translation>Общий промпт перевода</translation>
    </message>
    <message>
      <source>I want to use my own AI models</source>
      <translation>Хочу использовать свои ИИ-модели</translation>
    </message>
    <message>
      <source>Install Offline Engine…</source>
      <translation>Установить офлайн-движок…</translation>
    </message>
    <message>
      <source>Installing offline engine…</source>
      <translation>Установка офлайн-движка…</translation>
    </message>
    <message>
      <source>Loading models…</source>
      <translation>Загрузка моделей…</translation>
    </message>
    <message>
      <source>Model</source>
      <translation>Модель</translation>
    </message>
    <message>
      <source>No API key set</source>
      <translation>API-ключ не задан</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be saved.</source>
      <translation>Служба связки ключей не запущена, поэтому API-ключ невозможно сохранить.</translation>
    </message>
    <message>
      <source>No model loaded</source>
      <translation>Модель не загружена</translation>
    </message>
    <message>
      <source>No models returned. You can type a model ID manually.</source>
      <translation>Список моделей пуст. Можно ввести идентификатор модели вручную.</translation>
    </message>
    <message>
      <source>No network data for %@. Waiting to resume…</source>
      <translation>Нет данных из сети уже %@. Ждём возобновления…</translation>
    </message>
    <message>
      <source>Offline engine not installed</source>
      <translation>Офлайн-движок не установлен</translation>
    </message>
    <message>
      <source>Offline engine ready</source>
      <translation>Офлайн-движок готов</translation>
    </message>
    <message>
      <source>Offline engine status</source>
      <translation>Состояние офлайн-движка</translation>
    </message>
    <message>
      <source>Offline install failed</source>
      <translation>Не удалось установить офлайн-движок</translation>
    </message>
    <message>
      <source>Paste API key</source>
      <translation>Вставьте API-ключ</translation>
    </message>
    <message>
      <source>Placeholders: {{source}} {{target}}</source>
      <translation>Подстановки: {{source}} {{target}}</translation>
    </message>
    <message>
      <source>Platform</source>
      <translation>Платформа</translation>
    </message>
    <message>
      <source>Pro Mode</source>
      <translation>Режим Pro</translation>
    </message>
    <message>
      <source>Reading the API key from the keychain…</source>
      <translation>Чтение API-ключа из связки ключей…</translation>
    </message>
    <message>
      <source>Refresh models</source>
      <translation>Обновить модели</translation>
    </message>
    <message>
      <source>Reinstall…</source>
      <translation>Переустановить…</translation>
    </message>
    <message>
      <source>Reset to default</source>
      <translation>Сбросить по умолчанию</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Сохранить</translation>
    </message>
    <message>
      <source>Smart Offline</source>
      <translation>Умный офлайн</translation>
    </message>
    <message>
      <source>The API key could not be removed from Keychain.</source>
      <translation>Не удалось удалить API-ключ из связки ключей.</translation>
    </message>
    <message>
      <source>The API key could not be saved to Keychain. Try saving the key again.</source>
      <translation>Не удалось сохранить API-ключ в связке ключей. Попробуйте сохранить ключ ещё раз.</translation>
    </message>
    <message>
      <source>Translation Prompt</source>
      <translation>Промпт перевода</translation>
    </message>
    <message>
      <source>Unlock…</source>
      <translation>Разблокировать…</translation>
    </message>
    <message>
      <source>Velarix Best&amp;Fast (Online)</source>
      <translation>Velarix Best&amp;Fast (онлайн)</translation>
    </message>
    <message>
      <source>When this is on, more platforms appear in the Platform menu and you can enter your personal API key.</source>
      <translation>Когда этот режим включён, в меню «Платформа» появляются другие платформы, и можно ввести свой API-ключ.</translation>
    </message>
  </context>
</TS>
