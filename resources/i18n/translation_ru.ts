<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>A network error occurred (code %d).</source>
      <translation>Произошла сетевая ошибка (код %d).</translation>
    </message>
    <message>
      <source>A secure connection to the server could not be made.</source>
      <translation>Не удалось установить защищённое соединение с сервером.</translation>
    </message>
    <message>
      <source>A server with the specified hostname could not be found.</source>
      <translation>Не удалось найти сервер с указанным именем узла.</translation>
    </message>
    <message>
      <source>API error %lld</source>
      <translation>Ошибка API %lld</translation>
    </message>
    <message>
      <source>API error %lld: %@</source>
      <translation>Ошибка API %lld: %@</translation>
    </message>
    <message>
      <source>API key is not set. Open Settings and add your key.</source>
      <translation>API-ключ не задан. Откройте настройки и добавьте свой ключ.</translation>
    </message>
    <message>
      <source>Accessibility permission is required to replace text. Velarix needs an X11 session that allows synthetic keyboard input (XTEST); see Velarix Settings → Accessibility.</source>
      <translation>Для замены текста требуется разрешение на универсальный доступ. Velarix нужен сеанс X11, который разрешает искусственный ввод с клавиатуры (XTEST); подробности в разделе «Настройки Velarix → Универсальный доступ».</translation>
    </message>
    <message>
      <source>Could not connect to the server.</source>
      <translation>Не удалось подключиться к серверу.</translation>
    </message>
    <message>
      <source>Could not paste the translated text.</source>
      <translation>Не удалось вставить переведённый текст.</translation>
    </message>
    <message>
      <source>Invalid API URL.</source>
      <translation>Недопустимый URL API.</translation>
    </message>
    <message>
      <source>Keys are sent only over HTTPS or to this computer. Check the API address.</source>
      <translation>Ключи передаются только по HTTPS или на этот компьютер. Проверьте адрес API.</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be read.</source>
      <translation>Служба связки ключей не запущена, поэтому API-ключ невозможно прочитать.</translation>
    </message>
    <message>
      <source>No text selected.</source>
      <translation>Текст не выделен.</translation>
    </message>
    <message>
      <source>Offline engine stopped. Try translating again.</source>
      <translation>Офлайн-движок остановлен. Попробуйте перевести ещё раз.</translation>
    </message>
    <message>
      <source>The API key contains characters that cannot be sent, such as a line break or a tab. Open Settings and enter your key again.</source>
      <translation>API-ключ содержит символы, которые нельзя отправить, например перевод строки или табуляцию. Откройте настройки и введите ключ заново.</translation>
    </message>
    <message>
      <source>The answer from %@ was far too large and was not read.</source>
      <translation>Ответ от %@ оказался слишком большим и не был прочитан.</translation>
    </message>
    <message>
      <source>The data couldn't be read because it isn't in the correct format.</source>
      <translation>Не удалось прочитать данные, так как их формат неверен.</translation>
    </message>
    <message>
      <source>The keyboard layout has no key for the copy keystroke. Add a layout with Latin letters, such as English (US), and try again.</source>
      <translation>В раскладке клавиатуры нет клавиши для сочетания копирования. Добавьте раскладку с латинскими буквами, например «Английская (США)», и попробуйте ещё раз.</translation>
    </message>
    <message>
      <source>The keychain is locked, so the API key cannot be read; unlock it and try again.</source>
      <translation>Связка ключей заблокирована, поэтому API-ключ не удаётся прочитать; разблокируйте её и попробуйте ещё раз.</translation>
    </message>
    <message>
      <source>The network connection was lost.</source>
      <translation>Сетевое соединение было потеряно.</translation>
    </message>
    <message>
      <source>The request timed out.</source>
      <translation>Время ожидания запроса истекло.</translation>
    </message>
    <message>
      <source>The request was cancelled.</source>
      <translation>Запрос был отменён.</translation>
    </message>
    <message>
      <source>The server redirected the request to an address that is not followed.</source>
      <translation>Сервер перенаправил запрос на адрес, по которому переход не выполняется.</translation>
    </message>
    <message>
      <source>Unexpected response from the AI provider.</source>
      <translation>Неожиданный ответ от поставщика ИИ.</translation>
    </message>
  </context>
</TS>
