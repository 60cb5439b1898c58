<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ bytes</source>
      <translation>%@ Б</translation>
    </message>
    <message>
      <source>%@ engine stopped.</source>
      <translation>Движок «%@» остановился.</translation>
    </message>
    <message>
      <source>%@ engine stopped: %@</source>
      <translation>Движок «%@» остановился: %@</translation>
    </message>
    <message>
      <source>%@ engine took too long to load.</source>
      <translation>Движок «%@» загружался слишком долго.</translation>
    </message>
    <message>
      <source>%dh %dm</source>
      <translation>%d ч %d мин</translation>
    </message>
    <message>
      <source>%dm %ds</source>
      <translation>%d мин %d с</translation>
    </message>
    <message>
      <source>%ds</source>
      <translation>%d с</translation>
    </message>
    <message>
      <source>1h %dm</source>
      <translation>1 ч %d мин</translation>
    </message>
    <message>
      <source>A paragraph is too long for the offline engine. Split it into shorter paragraphs and translate again.</source>
      <translation>Абзац слишком длинный для офлайн-движка. Разбейте его на более короткие абзацы и переведите снова.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp could not be unpacked.</source>
      <translation>Не удалось распаковать встроенный llama.cpp.</translation>
    </message>
    <message>
      <source>Bundled llama.cpp was not found in the app.</source>
      <translation>Встроенный llama.cpp не найден в приложении.</translation>
    </message>
    <message>
      <source>Downloading EuroLLM model…</source>
      <translation>Загрузка модели EuroLLM…</translation>
    </message>
    <message>
      <source>Downloading Hy-MT2 model…</source>
      <translation>Загрузка модели Hy-MT2…</translation>
    </message>
    <message>
      <source>Downloading LMT-60 model…</source>
      <translation>Загрузка модели LMT-60…</translation>
    </message>
    <message>
      <source>Install failed.</source>
      <translation>Установка не удалась.</translation>
    </message>
    <message>
      <source>No free port was found for the offline engine.</source>
      <translation>Не найден свободный порт для офлайн-движка.</translation>
    </message>
    <message>
      <source>The %1$@ model download has the wrong size: expected %2$@, received %3$@.</source>
      <translation>Загруженная модель движка «%1$@» имеет неверный размер: ожидалось %2$@, получено %3$@.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file.</source>
      <translation>Движку «%@» не удалось открыть файл модели.</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file: %@.</source>
      <translation>Движку «%@» не удалось открыть файл модели: %@.</translation>
    </message>
    <message>
      <source>The folder %1$@ could not be created: %2$@</source>
      <translation>Не удалось создать папку %1$@: %2$@</translation>
    </message>
    <message>
      <source>The llama.cpp runtime could not be moved to %1$@: %2$@</source>
      <translation>Не удалось переместить среду выполнения llama.cpp в %1$@: %2$@</translation>
    </message>
    <message>
      <source>The model could not be moved to %1$@: %2$@</source>
      <translation>Не удалось переместить модель в %1$@: %2$@</translation>
    </message>
    <message>
      <source>The model download failed: the server answered with HTTP status %@.</source>
      <translation>Не удалось скачать модель: сервер ответил с кодом HTTP %@.</translation>
    </message>
    <message>
      <source>The model download stalled: no data arrived for too long. Check your network connection and install again.</source>
      <translation>Загрузка модели остановилась: данные слишком долго не поступали. Проверьте подключение к сети и установите движок ещё раз.</translation>
    </message>
    <message>
      <source>The model download was stopped: the server sent more data than the model holds. Install again to try once more.</source>
      <translation>Загрузка модели прервана: сервер прислал больше данных, чем содержит модель. Установите движок ещё раз, чтобы повторить попытку.</translation>
    </message>
    <message>
      <source>The model file of the %@ engine is damaged. Open Settings → Translation → AI Provider and click Reinstall to repair it.</source>
      <translation>Файл модели движка «%@» повреждён. Откройте Настройки → Перевод → ИИ-провайдер и нажмите «Переустановить», чтобы исправить его.</translation>
    </message>
    <message>
      <source>The permissions of %1$@ could not be set: %2$@</source>
      <translation>Не удалось задать права доступа для %1$@: %2$@</translation>
    </message>
    <message>
      <source>The selected offline engine is not installed. Open Settings → Translation → AI Provider and click Install Offline Engine.</source>
      <translation>Выбранный офлайн-движок не установлен. Откройте Настройки → Перевод → ИИ-провайдер и нажмите «Установить офлайн-движок».</translation>
    </message>
    <message>
      <source>Unpacking llama.cpp…</source>
      <translation>Распаковка llama.cpp…</translation>
    </message>
    <message>
      <source>permission denied</source>
      <translation>нет прав на чтение</translation>
    </message>
    <message>
      <source>the file is missing</source>
      <translation>файл отсутствует</translation>
    </message>
  </context>
</TS>
