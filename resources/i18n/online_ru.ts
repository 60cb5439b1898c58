<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Cloudflare config is not loaded yet. Restart the app or refresh in Settings.</source>
      <translation>Конфигурация Cloudflare ещё не загружена. Перезапустите приложение или обновите её в настройках.</translation>
    </message>
    <message>
      <source>Cloudflare error %lld: %@</source>
      <translation>Ошибка Cloudflare %lld: %@</translation>
    </message>
    <message>
      <source>Cloudflare returned an empty translation.</source>
      <translation>Cloudflare вернул пустой перевод.</translation>
    </message>
    <message>
      <source>Invalid Cloudflare Worker URL.</source>
      <translation>Недопустимый URL Cloudflare Worker.</translation>
    </message>
    <message>
      <source>The Velarix online service has no address configured. Set it in the setting vx.cloudflareWorkerURL.</source>
      <translation>Для онлайн-сервиса Velarix не задан адрес. Укажите его в параметре vx.cloudflareWorkerURL.</translation>
    </message>
    <message>
      <source>The install token for Cloudflare translations cannot be stored because the keychain is not available. Unlock or set up your keyring and try again.</source>
      <translation>Не удаётся сохранить токен установки для переводов через Cloudflare: связка ключей недоступна. Разблокируйте или настройте связку ключей и повторите попытку.</translation>
    </message>
    <message>
      <source>This install is blocked from Cloudflare translations.</source>
      <translation>Для этой установки переводы через Cloudflare заблокированы.</translation>
    </message>
    <message>
      <source>This install is blocked: %@</source>
      <translation>Эта установка заблокирована: %@</translation>
    </message>
    <message>
      <source>This install is not authorized for Cloudflare translations.</source>
      <translation>Эта установка не авторизована для переводов через Cloudflare.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld hour(s).</source>
      <translation>Слишком много запросов. Повторите попытку через %lld ч.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld minute(s).</source>
      <translation>Слишком много запросов. Повторите попытку через %lld мин.</translation>
    </message>
    <message>
      <source>Too many requests. Try again in %lld second(s).</source>
      <translation>Слишком много запросов. Повторите попытку через %lld с.</translation>
    </message>
    <message>
      <source>Unexpected response from Cloudflare.</source>
      <translation>Неожиданный ответ от Cloudflare.</translation>
    </message>
  </context>
</TS>
